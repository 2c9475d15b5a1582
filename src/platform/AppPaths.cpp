#include "platform/AppPaths.h"

#include "platform/UserDirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillane {

QString AppPaths::xdgOr(const char* variable, const QString& fallbackUnderHome) {
    const QString value = qEnvironmentVariable(variable);
    // The XDG rules ignore relative paths.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + fallbackUnderHome);
}

QString AppPaths::dataHome() { return xdgOr("XDG_DATA_HOME", QStringLiteral(".local/share")); }
QString AppPaths::configHome() { return xdgOr("XDG_CONFIG_HOME", QStringLiteral(".config")); }

QString AppPaths::dataFolder() { return dataHome() + QStringLiteral("/Quillane"); }
QString AppPaths::cacheFolder() {
    return xdgOr("XDG_CACHE_HOME", QStringLiteral(".cache")) + QStringLiteral("/Quillane");
}
QString AppPaths::configFolder() { return configHome() + QStringLiteral("/Quillane"); }

QString AppPaths::dataPath(const QString& relative) {
    return dataFolder() + QLatin1Char('/') + relative;
}

QString AppPaths::desktopFolder() { return UserDirs::desktop(); }

QString AppPaths::downloadsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

namespace {

// Brings what `fd` is open on to `mode` when it is this user's: the mode is only ever changed
// on what the program opened itself, never through a name that may have turned into a link.
bool ownedWithMode(int fd, mode_t mode) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return false;
    if ((info.st_mode & 0777) == mode)
        return true;
    return info.st_uid == ::geteuid() && ::fchmod(fd, mode) == 0;
}

// Each missing folder on the way is made owner-only, whatever the umask.
bool makeMissingFolders(const QString& path) {
    const QString parent = QFileInfo(path).absolutePath();
    if (parent != path && !QFileInfo(parent).isDir() && !makeMissingFolders(parent))
        return false;
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0)
        return errno == EEXIST;
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool made = ownedWithMode(fd, 0700);
    ::close(fd);
    return made;
}

} // namespace

bool AppPaths::makePrivateFolder(const QString& path) {
    if (!makeMissingFolders(QDir::cleanPath(path)))
        return false;
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // A link where the folder should be was put there by the user (the pictures kept on
    // another disk, say): it is used as it is, its target's mode is the user's.
    if (fd < 0)
        return errno == ELOOP && QFileInfo(path).isDir();
    const bool isPrivate = ownedWithMode(fd, 0700);
    ::close(fd);
    return isPrivate;
}

bool AppPaths::makePrivateFile(const QString& path) {
    // Never through a link (its target is not ours to change), and never waiting on a pipe.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    struct stat info {};
    const bool isPrivate = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ownedWithMode(fd, 0600);
    ::close(fd);
    return isPrivate;
}

bool AppPaths::ensurePrivateFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    return makePrivateFile(path);
}

} // namespace quillane
