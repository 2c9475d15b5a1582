#include "probes/PrivateSettings.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace quillane {

namespace {

constexpr std::array endingSignals{SIGTERM, SIGINT, SIGHUP};

// The folder the signal handler empties and removes, as plain bytes written before `armed`
// says they are whole.
char leftoverFolder[4096] = {};
volatile std::sig_atomic_t armed = 0;
struct sigaction previousActions[endingSignals.size()];

bool fill(char (&slot)[4096], const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    if (size_t(bytes.size()) >= sizeof slot)
        return false;
    std::memcpy(slot, bytes.constData(), size_t(bytes.size()) + 1);
    return true;
}

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Unlinks every entry of the folder: the copy, the store's lock and whatever temporary file a
// write had under way when the signal came. Only calls that are safe in a signal handler.
bool unlinkEntries(int folder) {
    alignas(struct dirent64) char entries[4096];
    bool unlinkedAny = false;
    ::lseek(folder, 0, SEEK_SET);
    for (;;) {
        const ssize_t length = ::getdents64(folder, entries, sizeof entries);
        if (length <= 0)
            return unlinkedAny;
        for (ssize_t offset = 0; offset < length;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(entries + offset);
            if (!isDotOrDotDot(entry->d_name) && ::unlinkat(folder, entry->d_name, 0) == 0)
                unlinkedAny = true;
            offset += entry->d_reclen;
        }
    }
}

void removeLeftovers() {
    if (!armed)
        return;
    const int folder = ::open(leftoverFolder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    // Unlinking while reading the folder can skip an entry; a second pass finds it.
    for (int pass = 0; pass < 3 && ::rmdir(leftoverFolder) != 0; ++pass)
        unlinkEntries(folder);
    ::close(folder);
}

void onEndingSignal(int signalNumber) {
    removeLeftovers();
    // The signal stays blocked until this handler returns; then the action the process had
    // before ends it as it would have.
    for (size_t i = 0; i < endingSignals.size(); ++i)
        if (endingSignals[i] == signalNumber)
            ::sigaction(signalNumber, &previousActions[i], nullptr);
    ::raise(signalNumber);
}

void watchEndingSignals() {
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < endingSignals.size(); ++i)
        ::sigaction(endingSignals[i], &action, &previousActions[i]);
}

void unwatchEndingSignals() {
    armed = 0;
    for (size_t i = 0; i < endingSignals.size(); ++i)
        ::sigaction(endingSignals[i], &previousActions[i], nullptr);
}

const QString fileName = QStringLiteral("Quillane.conf");

} // namespace

QString PrivateSettings::makeFolder() {
    QString parent = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (parent.isEmpty())
        parent = QDir::tempPath();
    // mkdtemp makes the folder 0700, under a name no one else can have taken.
    QByteArray pattern = QFile::encodeName(parent + u'/' + QLatin1String(folderPrefix) +
                                           QStringLiteral("XXXXXX"));
    if (!::mkdtemp(pattern.data()))
        return QString();
    return QFile::decodeName(pattern);
}

PrivateSettings::PrivateSettings() {
    // The handler is in place before the folder exists, so no signal finds a folder it would
    // leave behind.
    watchEndingSignals();
    const QString folder = makeFolder();
    if (folder.isEmpty() || !fill(leftoverFolder, folder)) {
        removeFolder(folder);
        return;
    }
    armed = 1;
    const QString copy = folder + u'/' + fileName;
    Defaults& user = Defaults::shared();
    user.sync();
    QFile original(user.filePath());
    if (original.exists() &&
        (!original.open(QIODevice::ReadOnly) || !AtomicFile::create(copy, original.readAll()))) {
        removeFolder(folder);
        return;
    }
    folder_ = folder;
    userStore_ = Defaults::swapShared(std::make_unique<Defaults>(copy));
}

// The folder goes, and with it the signal handler that would have taken it.
void PrivateSettings::removeFolder(const QString& folder) {
    unwatchEndingSignals();
    if (!folder.isEmpty())
        QDir(folder).removeRecursively();
}

PrivateSettings::~PrivateSettings() {
    if (!isPrivate())
        return;
    // The copy's store closes (and writes its last changes) before its folder goes.
    Defaults::swapShared(std::move(userStore_));
    removeFolder(folder_);
}

} // namespace quillane
