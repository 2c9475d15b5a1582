/*
 * Writes a complete file under a temporary name beside its target, flushes it to disk and only
 * then gives it the final name. Replacing and create-only writes share this path and differ in the
 * last step, where one renames over the target and the other fails if the name is taken. A failed
 * step removes the temporary file and reports the system's reason. Files left by an interrupted
 * write are recognised by their name pattern and can be cleared from a folder separately.
 */
#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <dirent.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillane {

namespace {

// Takes the reason from errno, so callers must restore errno after any clean-up call. Returns
// false so that a caller can return its result directly.
bool fail(QString* error, const QString& what) {
    if (error)
        *error = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the data: if 60 of 100 bytes go through, the next round
        // starts at offset 60 with 40 left.
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            // A signal interrupted the call before anything was written, so the same range is
            // tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

// renameat2's RENAME_NOREPLACE; where the file system cannot, a hard link does the same
// (it fails on an existing name) and the temporary name is then removed.
int renameWithoutReplacing(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only these two errors mean the flag is unsupported. Others, such as EEXIST, are real
    // failures and stay in errno for the caller.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    if (::link(from.constData(), to.constData()) != 0)
        return -1;
    ::unlink(from.constData());
    return 0;
}

} // namespace

bool AtomicFile::write(const QString& path, const QByteArray& bytes, int permissions,
                       QString* error) {
    return store(path, bytes, permissions, error, true, nullptr);
}

bool AtomicFile::create(const QString& path, const QByteArray& bytes, int permissions,
                        QString* error, bool* exists) {
    return store(path, bytes, permissions, error, false, exists);
}

bool AtomicFile::isTemporaryName(const QString& name) {
    static const QString suffix = QStringLiteral(".tmp");
    constexpr qsizetype uuidLength = 36;
    // ".", at least one character of the target's name, ".", the UUID, ".tmp".
    if (name.size() < 3 + uuidLength + suffix.size() || !name.startsWith(QLatin1Char('.')) ||
        !name.endsWith(suffix))
        return false;
    // For a target named "a" the name has 43 characters: 43 - 4 - 36 puts the UUID at index 3,
    // with its dot at index 2.
    const qsizetype uuidStart = name.size() - suffix.size() - uuidLength;
    return name[uuidStart - 1] == QLatin1Char('.') &&
           !QUuid::fromString(QStringView(name).mid(uuidStart, uuidLength)).isNull();
}

int AtomicFile::removeLeftovers(const QString& folder) {
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing)
        return 0;
    // This descriptor belongs to the listing and is closed with it. Checking and removing relative
    // to it keeps both on the folder that was opened, even if its path is renamed meanwhile.
    const int folderFd = ::dirfd(listing);
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        // Most of a pictures folder is not hidden: those names are not even decoded.
        if (entry->d_name[0] != '.' || !isTemporaryName(QFile::decodeName(entry->d_name)))
            continue;
        struct stat info {};
        // Without following links, a link is seen as a link and fails the regular-file test.
        if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            ::unlinkat(folderFd, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(listing);
    return removed;
}

bool AtomicFile::store(const QString& path, const QByteArray& bytes, int permissions,
                       QString* error, bool replacing, bool* exists) {
    if (exists)
        *exists = false;
    const QFileInfo target(path);
    // The temporary file shares the target's folder because a rename cannot cross file systems.
    const QString temporary = target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                              QStringLiteral(".") +
                              QUuid::createUuid().toString(QUuid::WithoutBraces) +
                              QStringLiteral(".tmp");
    const QByteArray tmpName = QFile::encodeName(temporary);

    // The umask could only take bits away, so the file never has more than `permissions`.
    const int fd = ::open(tmpName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          mode_t(permissions));
    if (fd < 0)
        return fail(error, QStringLiteral("cannot create ") + temporary);

    // fchmod gives back the bits the umask removed. fsync comes before the rename so that the
    // final name does not appear ahead of the contents on disk.
    const bool written = writeAll(fd, bytes) && ::fchmod(fd, mode_t(permissions)) == 0 &&
                         ::fsync(fd) == 0;
    // close and unlink can overwrite errno, which still has to describe the failed write.
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(tmpName.constData());
        errno = savedErrno;
        return fail(error, QStringLiteral("cannot write ") + temporary);
    }
    const QByteArray targetName = QFile::encodeName(path);
    const int renamed = replacing ? ::rename(tmpName.constData(), targetName.constData())
                                  : renameWithoutReplacing(tmpName, targetName);
    if (renamed != 0) {
        const int renameErrno = errno;
        ::unlink(tmpName.constData());
        errno = renameErrno;
        // Lets the caller tell a name already taken from other failures, such as a full disk.
        if (exists)
            *exists = renameErrno == EEXIST;
        return fail(error, (replacing ? QStringLiteral("cannot replace ")
                                      : QStringLiteral("cannot create ")) + path);
    }
    return true;
}

} // namespace quillane
