/*
 * Crashes forked children on purpose and reads what CrashReporter leaves behind. Each parameter
 * names a signal and a function that causes it; the child installs the reporter and runs that
 * function, and the parent checks the signal the child died of and then the one report carrying
 * the child's pid. A last test installs the reporter in the test process itself to look at the
 * folder and the report name prepared ahead of a crash.
 */
#include "platform/AppPaths.h"
#include "platform/CrashReporter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quillane;

namespace {

// Volatile, so the compiler can neither work out the division in advance nor prove how the
// recursion ends.
volatile int zero = 0;
volatile int seven = 7;
// Depth counts up from 0 and so does not meet -1 before the stack runs out.
volatile int stopAt = -1;

void writeThroughNull() {
    // The pointer is volatile as well as its target: its null value has to be read at run time,
    // and the write cannot be dropped.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

void divideByZero() {
    volatile int quotient = seven / zero;
    (void)quotient;
}

int recurse(int depth) {
    // Each call takes at least 512 bytes, so a stack of 8 MiB is used up in at most 16,384 calls.
    volatile char frame[512];
    frame[0] = char(depth);
    if (depth == stopAt)
        return 0;
    // Adding after the call keeps the frame in use, so the recursion cannot be turned into a loop
    // that needs no stack.
    return recurse(depth + 1) + frame[0];
}

void overflowTheStack() { recurse(0); }
void abortNow() { std::abort(); }
void raiseBus() { ::raise(SIGBUS); }
void trap() { __builtin_trap(); }

struct Crash {
    const char* name;
    void (*cause)();
    int signal;
};

// GoogleTest finds this by argument lookup and prints the signal's name instead of the raw bytes
// of the struct.
void PrintTo(const Crash& crash, std::ostream* out) { *out << crash.name; }

// Runs `crash` in a child that installed the reporter; the child's pid, or -1.
pid_t crashInChild(const Crash& crash, int* status) {
    // The child leaves with 2 if the reporter could not be installed and with 3 if the cause
    // returned. Both are ordinary exits, so the parent's WIFSIGNALED check fails and prints the
    // code.
    const pid_t child = ::fork();
    if (child == 0) {
        // Keeps the deliberate crashes from writing core files.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (!CrashReporter::install())
            ::_exit(2);
        crash.cause();
        ::_exit(3);
    }
    // A failed fork skips the wait and its -1 is returned as it is, with status left untouched.
    if (child > 0 && ::waitpid(child, status, 0) != child)
        return -1;
    return child;
}

QStringList reportsOf(pid_t pid) {
    return QDir(CrashReporter::reportsFolder())
        .entryList({QStringLiteral("Quillane-*-%1.ips").arg(pid)}, QDir::Files);
}

} // namespace

class CrashReporterSignals : public ::testing::TestWithParam<Crash> {};

TEST_P(CrashReporterSignals, WritesAReportAndDiesOfTheSameSignal) {
    const Crash crash = GetParam();
    // The day is taken before and after the child runs, since midnight UTC may fall in between;
    // the report may carry either.
    const QString dayBefore = QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd");
    int status = 0;
    const pid_t child = crashInChild(crash, &status);
    ASSERT_GT(child, 0);
    const QString dayAfter = QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd");

    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), crash.signal);

    const QStringList reports = reportsOf(child);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^Quillane-\d{4}-\d\d-\d\d-\d{6}-%1\.ips$)")
                                       .arg(child))
                    .match(reports[0])
                    .hasMatch())
        << qPrintable(reports[0]);

    QFile file(CrashReporter::reportsFolder() + '/' + reports[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Quillane crash report\nSignal: %1 (%2)\n")
                                    .arg(crash.signal)
                                    .arg(crash.name)))
        << qPrintable(text.left(500));
    const auto time = QRegularExpression(R"(\nTime: (\d{4}-\d\d-\d\d) \d\d:\d\d:\d\d UTC\n)").match(text);
    ASSERT_TRUE(time.hasMatch()) << qPrintable(text.left(500));
    EXPECT_TRUE(time.captured(1) == dayBefore || time.captured(1) == dayAfter)
        << qPrintable(time.captured(1));
    EXPECT_TRUE(text.contains(QStringLiteral("\nProcess: %1\n").arg(child)));
    const qsizetype backtrace = text.indexOf("\nBacktrace:\n");
    ASSERT_GE(backtrace, 0);
    // 12 is the length of the heading with its two line breaks, so the count starts at the first
    // frame and asks for at least two lines.
    EXPECT_GE(text.mid(backtrace + 12).count('\n'), 2) << "no frames in the backtrace";
}

INSTANTIATE_TEST_SUITE_P(
    FatalSignals, CrashReporterSignals,
    ::testing::Values(Crash{"SIGSEGV", writeThroughNull, SIGSEGV},
                      Crash{"SIGSEGV", overflowTheStack, SIGSEGV},
                      Crash{"SIGABRT", abortNow, SIGABRT}, Crash{"SIGFPE", divideByZero, SIGFPE},
                      Crash{"SIGILL", trap, SIGILL}, Crash{"SIGBUS", raiseBus, SIGBUS}),
    [](const auto& info) {
        // Two cases are named SIGSEGV and test names must be unique, so the index is added:
        // SIGSEGV_0 and SIGSEGV_1.
        return std::string(info.param.name) + "_" + std::to_string(info.index);
    });

TEST(CrashReporter, PreparesAPrivateFolderAndTheReportNameBeforeAnyCrash) {
    // Empty holds only until install() runs in this process; the parameterised tests install in
    // their children and leave the parent as it was.
    EXPECT_TRUE(CrashReporter::pendingReportPath().isEmpty());
    // With no umask to strip bits, the 0700 checked below has to come from the mode the reporter
    // sets.
    const mode_t old = ::umask(0);
    const bool installed = CrashReporter::install();
    ::umask(old);
    // Leave this process's signals as they were.
    for (const int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        std::signal(signal, SIG_DFL);
    ASSERT_TRUE(installed);

    EXPECT_EQ(CrashReporter::reportsFolder(), AppPaths::dataPath("CrashReports"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(CrashReporter::reportsFolder()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    const QString pending = CrashReporter::pendingReportPath();
    EXPECT_TRUE(pending.startsWith(CrashReporter::reportsFolder() + "/Quillane-"));
    EXPECT_TRUE(pending.endsWith(QStringLiteral("-%1.ips").arg(::getpid())));
    // Nothing is written until a crash.
    EXPECT_TRUE(QDir(CrashReporter::reportsFolder()).isEmpty());
}
