#include "probes/PrivateSettings.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace quillane {

namespace {

constexpr std::array endingSignals{SIGTERM, SIGINT, SIGHUP};

// What the signal handler removes, as plain bytes made before any signal can come: the copy,
// the lock file the settings store takes while it writes, and the folder.
struct Leftovers {
    char file[4096] = {};
    char lock[4096] = {};
    char folder[4096] = {};
};
Leftovers leftovers;
struct sigaction previousActions[endingSignals.size()];

bool fill(char (&slot)[4096], const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    if (size_t(bytes.size()) >= sizeof slot)
        return false;
    std::memcpy(slot, bytes.constData(), size_t(bytes.size()) + 1);
    return true;
}

void removeLeftovers() {
    ::unlink(leftovers.file);
    ::unlink(leftovers.lock);
    ::rmdir(leftovers.folder);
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
    const QString folder = makeFolder();
    if (folder.isEmpty())
        return;
    const QString copy = folder + u'/' + fileName;
    if (!fill(leftovers.file, copy) || !fill(leftovers.lock, copy + QStringLiteral(".lock")) ||
        !fill(leftovers.folder, folder)) {
        QDir().rmdir(folder);
        return;
    }
    Defaults& user = Defaults::shared();
    user.sync();
    QFile original(user.filePath());
    if (original.exists()) {
        if (!original.open(QIODevice::ReadOnly) || !AtomicFile::create(copy, original.readAll())) {
            QFile::remove(copy);
            QDir().rmdir(folder);
            return;
        }
    }
    folder_ = folder;
    watchEndingSignals();
    userStore_ = Defaults::swapShared(std::make_unique<Defaults>(copy));
}

PrivateSettings::~PrivateSettings() {
    if (!isPrivate())
        return;
    // The copy's store closes (and writes its last changes) before its folder goes.
    Defaults::swapShared(std::move(userStore_));
    unwatchEndingSignals();
    QDir(folder_).removeRecursively();
}

} // namespace quillane
