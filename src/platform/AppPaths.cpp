#include "platform/AppPaths.h"

#include "platform/UserDirs.h"

#include <QDir>
#include <QFile>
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

bool AppPaths::makePrivateFolder(const QString& path) {
    if (!QDir().mkpath(path))
        return false;
    const QByteArray native = QFile::encodeName(path);
    if (::chmod(native.constData(), 0700) != 0)
        return false;
    struct stat info {};
    return ::stat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           (info.st_mode & 0777) == 0700;
}

bool AppPaths::makePrivateFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    // A link is never followed: its target is not ours to change.
    if (::lstat(native.constData(), &info) != 0)
        return errno == ENOENT;
    if (!S_ISREG(info.st_mode))
        return false;
    return (info.st_mode & 0777) == 0600 || ::chmod(native.constData(), 0600) == 0;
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
