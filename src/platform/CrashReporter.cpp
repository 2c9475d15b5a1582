#include "platform/CrashReporter.h"

#include "platform/AppPaths.h"

#include <QDateTime>
#include <QFile>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace quillane {

namespace {

// Everything the handler touches is prepared beforehand: the handler may not allocate.
constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int maxFrames = 64;
char reportPath[4096];
// Room to report a stack overflow, which leaves no stack for the handler itself.
alignas(16) char alternateStack[64 * 1024];

const char* signalName(int signal) {
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

// A small fixed buffer with signal-safe formatting.
class ReportText {
public:
    void add(const char* text) {
        while (*text && length_ < sizeof(buffer_))
            buffer_[length_++] = *text++;
    }
    void addNumber(long long value, int minimumDigits = 1) {
        char digits[24];
        int count = 0;
        const bool negative = value < 0;
        unsigned long long rest = negative ? 0ULL - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
        do {
            digits[count++] = char('0' + rest % 10);
            rest /= 10;
        } while (rest != 0 || count < minimumDigits);
        if (negative)
            add("-");
        while (count > 0 && length_ < sizeof(buffer_))
            buffer_[length_++] = digits[--count];
    }
    void writeTo(int fd) const {
        size_t done = 0;
        while (done < length_) {
            const ssize_t n = ::write(fd, buffer_ + done, length_ - done);
            if (n <= 0)
                return;
            done += size_t(n);
        }
    }

private:
    char buffer_[512];
    size_t length_ = 0;
};

// UTC calendar date from Unix seconds by integer arithmetic (gmtime is not signal-safe).
void addUtcTime(ReportText& text, long long seconds) {
    long long days = seconds / 86400;
    long long secondOfDay = seconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    // Howard Hinnant's days-to-civil.
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long dayOfEra = z - era * 146097;
    const long long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long shiftedMonth = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const long long month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    text.addNumber(year, 4);
    text.add("-");
    text.addNumber(month, 2);
    text.add("-");
    text.addNumber(day, 2);
    text.add(" ");
    text.addNumber(secondOfDay / 3600, 2);
    text.add(":");
    text.addNumber(secondOfDay / 60 % 60, 2);
    text.add(":");
    text.addNumber(secondOfDay % 60, 2);
    text.add(" UTC");
}

void writeReport(int signal) {
    const int fd = ::open(reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    ReportText header;
    header.add("Quillane crash report\nSignal: ");
    header.addNumber(signal);
    header.add(" (");
    header.add(signalName(signal));
    header.add(")\nTime: ");
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    addUtcTime(header, now.tv_sec);
    header.add("\nProcess: ");
    header.addNumber(::getpid());
    header.add("\n\nBacktrace:\n");
    header.writeTo(fd);

    void* frames[maxFrames];
    const int count = ::backtrace(frames, maxFrames);
    ::backtrace_symbols_fd(frames, count, fd);
    ::close(fd);
}

// The thread writing the report; 0 while none is.
std::atomic<pid_t> reportingThread{0};

void onFatalSignal(int signal) {
    const pid_t self = ::gettid();
    pid_t reporter = 0;
    if (!reportingThread.compare_exchange_strong(reporter, self)) {
        // Another thread is writing its report and will end the process when done. A fault
        // inside our own handler dies at once.
        if (reporter != self) {
            for (;;)
                ::pause();
        }
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    const int savedErrno = errno;
    writeReport(signal);
    errno = savedErrno;
    // SA_RESETHAND has put the default action back; the signal stays blocked until this
    // handler returns, and then ends the process as it would have without us.
    ::raise(signal);
}

QString reportFileName() {
    return QString::fromLatin1(CrashReporter::reportPrefix) +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss")) +
           QLatin1Char('-') + QString::number(::getpid()) + QLatin1Char('.') +
           QString::fromLatin1(CrashReporter::reportExtension);
}

bool prepareReportPath() {
    const QString folder = CrashReporter::reportsFolder();
    if (!AppPaths::makePrivateFolder(folder))
        return false;
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + reportFileName());
    if (size_t(path.size()) >= sizeof(reportPath))
        return false;
    std::memcpy(reportPath, path.constData(), size_t(path.size()) + 1);
    return true;
}

void installAlternateStack() {
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof(alternateStack);
    ::sigaltstack(&stack, nullptr);
}

} // namespace

QString CrashReporter::reportsFolder() { return AppPaths::dataPath(QStringLiteral("CrashReports")); }

QString CrashReporter::pendingReportPath() { return QFile::decodeName(reportPath); }

bool CrashReporter::install() {
    if (!prepareReportPath())
        return false;
    // The first backtrace() loads the unwinder, which allocates: do it now, not in the handler.
    void* warmUp[1];
    ::backtrace(warmUp, 1);
    installAlternateStack();

    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : fatalSignals)
        ::sigaction(signal, &action, nullptr);
    return true;
}

} // namespace quillane
