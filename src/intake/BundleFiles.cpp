/*
 * Static file helpers for bundles, built on one guard: kindOf looks at a path with lstat, and
 * openRegular looks again at the descriptor it has opened, since the path may name something else
 * by then. readRegular, copyRegular and sameBytes pass both steps before they touch content.
 * copyFolder walks what names lists and hands each entry to copyRegular or back to itself. No
 * state is kept between calls, and failures are told by the return value alone.
 */
#include "intake/BundleFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillane {

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// Opens without following a link and without waiting on a pipe; a regular file only.
int openRegular(const QString& path, struct stat* info) {
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // fstat asks about the file that is open, so a swap of the path after kindOf cannot change the
    // answer. `info` also gives callers the size of that same file.
    if (::fstat(fd, info) != 0 || !S_ISREG(info->st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool pump(QFile& source, QFile& destination) {
    constexpr qint64 chunk = qint64(1) << 20;
    QByteArray buffer(chunk, Qt::Uninitialized);
    for (;;) {
        const qint64 got = source.read(buffer.data(), chunk);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        // A short write, as on a full disk, counts as a failure; only a read of 0 bytes ends the
        // loop with success.
        if (destination.write(buffer.constData(), got) != got)
            return false;
    }
}

} // namespace

BundleFiles::Kind BundleFiles::kindOf(const QString& path) {
    struct stat info {};
    // Any lstat failure reads as missing, a folder on the way that may not be searched included,
    // not just an absent entry.
    if (::lstat(native(path).constData(), &info) != 0)
        return Kind::missing;
    if (S_ISREG(info.st_mode))
        return Kind::regular;
    if (S_ISDIR(info.st_mode))
        return Kind::folder;
    return Kind::other;
}

std::optional<QByteArray> BundleFiles::readRegular(const QString& path, qint64 limit) {
    if (kindOf(path) != Kind::regular)
        return std::nullopt;
    struct stat info {};
    const int fd = openRegular(path, &info);
    if (fd < 0)
        return std::nullopt;
    QFile file;
    // Until open succeeds the descriptor has to be closed by hand; after that AutoCloseHandle
    // leaves it to the QFile.
    if (info.st_size > limit || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    // The size is checked again on what is read: the file may grow after fstat.
    QByteArray bytes = file.read(limit + 1);
    // With a limit of 1048576, up to 1048577 bytes are asked for: the extra byte shows that the
    // file is too long, while exactly 1048576 bytes pass.
    if (file.error() != QFileDevice::NoError || bytes.size() > limit)
        return std::nullopt;
    return bytes;
}

bool BundleFiles::copyRegular(const QString& from, const QString& to) {
    if (kindOf(from) != Kind::regular)
        return false;
    struct stat info {};
    const int fd = openRegular(from, &info);
    if (fd < 0)
        return false;
    QFile source;
    if (!source.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    QFile destination(to);
    // NewOnly fails when something is already at `to`. Returning here, before the remove below,
    // keeps that existing file untouched.
    if (!destination.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    // flush pushes out what QFile still buffers, so a late write error is caught while the partial
    // copy can still be removed.
    if (!pump(source, destination) || !destination.flush()) {
        destination.remove();
        return false;
    }
    return true;
}

bool BundleFiles::sameBytes(const QString& a, const QString& b) {
    struct stat infoA {}, infoB {};
    if (kindOf(a) != Kind::regular || kindOf(b) != Kind::regular)
        return false;
    const int fdA = openRegular(a, &infoA);
    if (fdA < 0)
        return false;
    QFile fileA;
    fileA.open(fdA, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    const int fdB = openRegular(b, &infoB);
    if (fdB < 0)
        return false;
    QFile fileB;
    fileB.open(fdB, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    // Different sizes settle the answer without reading any content.
    if (infoA.st_size != infoB.st_size)
        return false;
    constexpr qint64 chunk = qint64(1) << 20;
    for (;;) {
        const QByteArray partA = fileA.read(chunk);
        const QByteArray partB = fileB.read(chunk);
        if (partA != partB)
            return false;
        // Two equal, empty parts mean that both files ended, or that reading failed; the error
        // states tell which.
        if (partA.isEmpty())
            return fileA.error() == QFileDevice::NoError && fileB.error() == QFileDevice::NoError;
    }
}

QStringList BundleFiles::names(const QString& folder) {
    if (kindOf(folder) != Kind::folder)
        return {};
    QStringList kept;
    const QStringList all =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
    for (const QString& name : all) {
        // entryList can name links and special files too, so each entry is judged by its own kind.
        // That can make this list shorter than count, which leaves nothing out.
        const Kind kind = kindOf(folder + QLatin1Char('/') + name);
        if (kind == Kind::regular || kind == Kind::folder)
            kept.append(name);
    }
    return kept;
}

int BundleFiles::count(const QString& folder) {
    if (!QFileInfo(folder).isDir())
        return 0;
    return int(QDir(folder)
                   .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                   .size());
}

bool BundleFiles::copyFolder(const QString& from, const QString& to) {
    // The target must be new, so a copy is never merged into an existing folder. The first failure
    // ends the walk, and what was copied until then stays in `to`.
    if (kindOf(from) != Kind::folder || !makeNewFolder(to))
        return false;
    for (const QString& name : names(from)) {
        const QString source = from + QLatin1Char('/') + name;
        const QString target = to + QLatin1Char('/') + name;
        const bool copied = kindOf(source) == Kind::folder ? copyFolder(source, target)
                                                           : copyRegular(source, target);
        if (!copied)
            return false;
    }
    return true;
}

bool BundleFiles::makeNewFolder(const QString& path) {
    return ::mkdir(native(path).constData(), 0700) == 0;
}

// Works upwards until a folder exists, then creates downwards: for /a/b/c with only /a present,
// the calls reach /a, then make /a/b and /a/b/c. The root is its own parent, which ends the
// recursion.
bool BundleFiles::makeFolders(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    if (QFileInfo(clean).isDir())
        return true;
    const QString parent = QFileInfo(clean).absolutePath();
    if (parent != clean && !makeFolders(parent))
        return false;
    // mkdir also fails when another program made the folder just before, so the second test
    // accepts a folder that is there by now.
    return makeNewFolder(clean) || QFileInfo(clean).isDir();
}

bool BundleFiles::isPlainName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QString BundleFiles::freeName(const QString& folder, const QString& base, const QString& extension) {
    QString name = base + extension;
    // With "Notes" and ".txt" the tries are "Notes.txt", "Notes 2.txt", "Notes 3.txt". A link
    // counts as taken. The name is not reserved, so the caller still has to create it in a way
    // that fails on an existing entry.
    for (int number = 2; kindOf(folder + QLatin1Char('/') + name) != Kind::missing; ++number)
        name = base + QLatin1Char(' ') + QString::number(number) + extension;
    return name;
}

} // namespace quillane
