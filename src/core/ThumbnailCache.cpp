/*
 * Serves thumbnails and their sizes from PNG files on disk and makes those that are missing.
 * entryFor() turns a picture's present state into a file name, and lookups and sweep() meet only
 * through that name, so sweep() needs the same maxPixels as the lookups or it takes their entries
 * for stale ones. Reads go through readEntry(), and keep() writes after a miss. An entry that
 * cannot be read or written costs another decode, not the thumbnail.
 */
#include "core/ThumbnailCache.h"

#include "core/Thumbnail.h"
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillane {

namespace {

// Fast to decode, which is what a launch waits on.
constexpr int pngCompression = 10;
// A PNG's size is in its first chunk: the signature (8 bytes) and the header chunk (25).
constexpr qint64 headerBytes = 33;

// The width and height a PNG's header chunk gives, without decoding it.
std::optional<QSize> pngSize(const QByteArray& head) {
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    // The four bytes after the signature are the chunk's length, so its type stands at 12, the
    // width at 16 and the height at 20.
    if (head.size() < headerBytes || !head.startsWith(signature) || head.mid(12, 4) != "IHDR")
        return std::nullopt;
    const auto number = [&](int at) {
        return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(head.constData()) + at);
    };
    const quint32 width = number(16), height = number(20);
    // The fields are unsigned 32-bit numbers; one above INT_MAX would not fit QSize's int.
    if (width == 0 || height == 0 || width > quint32(INT_MAX) || height > quint32(INT_MAX))
        return std::nullopt;
    return QSize(int(width), int(height));
}

} // namespace

QString ThumbnailCache::folder() {
    return AppPaths::cacheFolder() + QStringLiteral("/Thumbnails");
}

std::optional<QString> ThumbnailCache::entryFor(const QString& picture, int maxPixels) {
    struct stat status {};
    // stat() follows links, so a linked picture is identified by its target's inode and times
    // together with the link's own path.
    if (::stat(QFile::encodeName(picture).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    // A path cannot contain a zero byte, so the one after it marks its end without doubt. The
    // separators keep neighbouring numbers apart: 1 and 23 do not read like 12 and 3.
    const QByteArray identity = QFile::encodeName(picture) + '\0' + QByteArray::number(quint64(status.st_dev)) + ' ' +
                                QByteArray::number(quint64(status.st_ino)) + ' ' +
                                QByteArray::number(qint64(status.st_size)) + ' ' +
                                QByteArray::number(qint64(status.st_mtim.tv_sec)) + '.' +
                                QByteArray::number(qint64(status.st_mtim.tv_nsec)) + ' ' +
                                QByteArray::number(maxPixels);
    // Forty hexadecimal digits, which the pattern in sweep() must match if this length changes.
    const QByteArray name = QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(40);
    return folder() + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png");
}

std::optional<QImage> ThumbnailCache::thumbnail(const QString& picture, int maxPixels) {
    // Named before the decode: a picture replaced meanwhile is filed under its old identity, and
    // the next lookup looks for a new name.
    const std::optional<QString> entry = entryFor(picture, maxPixels);
    // An entry that does not decode counts as missing and is written anew under the same name.
    if (entry)
        if (std::optional<QImage> kept = read(*entry))
            return kept;
    std::optional<QImage> made = makeThumbnail(picture, maxPixels);
    if (made && entry)
        keep(*entry, *made);
    return made;
}

std::optional<QSize> ThumbnailCache::size(const QString& picture, int maxPixels) {
    if (const std::optional<QString> entry = entryFor(picture, maxPixels)) {
        if (const std::optional<QSize> size = pngSize(readEntry(*entry, headerBytes)))
            return size;
    }
    // Going through thumbnail() also keeps the entry, so the next call can read the header alone.
    if (const std::optional<QImage> made = thumbnail(picture, maxPixels))
        return made->size();
    return std::nullopt;
}

int ThumbnailCache::sweep(const QStringList& pictures, int maxPixels, const QDateTime& before) {
    // A picture that cannot be stat'ed adds no name here, so its old entries may be removed.
    QSet<QString> keeping;
    for (const QString& picture : pictures)
        if (const std::optional<QString> entry = entryFor(picture, maxPixels))
            keeping.insert(QFileInfo(*entry).fileName());
    // Files whose names entryFor() could not have made are left alone.
    static const QRegularExpression entryName(QStringLiteral("^[0-9a-f]{40}\\.png$"));
    int removed = 0;
    // Whole seconds are compared: with `before` at 100.9, an entry from 100.2 stays and one from
    // 99.9 goes.
    const qint64 beforeSeconds = before.toSecsSinceEpoch();
    // QDir::System makes the iterator list broken links too.
    QDirIterator entries(folder(), QDir::Files | QDir::System | QDir::Hidden);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const QString name = entries.fileName();
        if (keeping.contains(name) || !entryName.match(name).hasMatch())
            continue;
        // A link is judged by its own time, and removing it removes only the link.
        struct stat status {};
        const QByteArray file = QFile::encodeName(path);
        if (::lstat(file.constData(), &status) == 0 && status.st_mtim.tv_sec < beforeSeconds &&
            ::unlink(file.constData()) == 0)
            ++removed;
    }
    return removed;
}

// Opened without following a link, and only when it is a regular file of this user's; at most
// `most` bytes of it (all of it for -1).
QByteArray ThumbnailCache::readEntry(const QString& entry, qint64 most) {
    const int descriptor = ::open(QFile::encodeName(entry).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    struct stat status {};
    QByteArray bytes;
    // The checks are made on the open descriptor, not the path, so the file checked is the one
    // read even if the name is replaced in between.
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::getuid()) {
        QFile file;
        // The descriptor is closed below on every path; a QFile that closed it too would close it
        // twice.
        if (file.open(descriptor, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            bytes = most < 0 ? file.readAll() : file.read(most);
    }
    ::close(descriptor);
    return bytes;
}

std::optional<QImage> ThumbnailCache::read(const QString& entry) {
    const QByteArray bytes = readEntry(entry, -1);
    QImage image;
    if (bytes.isEmpty() || !image.loadFromData(bytes, "PNG"))
        return std::nullopt;
    // A decoded PNG may have another pixel format, so it is brought to the form a freshly made
    // thumbnail has.
    return keptForm(std::move(image));
}

void ThumbnailCache::keep(const QString& entry, const QImage& thumbnail) {
    if (!AppPaths::makePrivateFolder(folder()))
        return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Encoding goes to memory first, so a failed encode leaves no file behind.
    if (thumbnail.save(&buffer, "PNG", pngCompression))
        AtomicFile::write(entry, png, 0600);
}

} // namespace quillane
