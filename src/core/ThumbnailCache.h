#pragma once

#include <QByteArray>
#include <QImage>
#include <QDateTime>
#include <QSize>
#include <QStringList>
#include <QString>
#include <optional>

namespace quillane {

// The thumbnails of picture cards kept on disk, so that a launch draws its cards without
// decoding every picture at full size again. An entry is named by the picture's identity and
// time (its path, device and inode, size and modification time) and the thumbnail's size: a
// picture changed or replaced gets a new entry, made again. Entries are PNGs in
// "Thumbnails" of the cache folder, private to the user (0700 folder, 0600 files, written
// whole or not at all); an entry that is a link or anything but a regular file is not read.
// Safe from any thread.
class ThumbnailCache {
public:
    static QString folder();

    // The picture's thumbnail, from its entry when there is one, else made and kept.
    static std::optional<QImage> thumbnail(const QString& picture, int maxPixels);

    // The size of the picture's thumbnail, read from its entry's header when there is one,
    // else from the thumbnail made and kept; none when the picture gives no thumbnail.
    static std::optional<QSize> size(const QString& picture, int maxPixels);

    // The entry's path for the picture as it is now; none when the picture cannot be stat'ed.
    static std::optional<QString> entryFor(const QString& picture, int maxPixels);

    // Removes the entries made before `before` that are none of these pictures' as they are
    // now: those of pictures changed, edited or let go of. Returns how many went.
    static int sweep(const QStringList& pictures, int maxPixels, const QDateTime& before);

private:
    static QByteArray readEntry(const QString& entry, qint64 most);
    static std::optional<QImage> read(const QString& entry);
    static void keep(const QString& entry, const QImage& thumbnail);
};

} // namespace quillane
