#pragma once

#include <QImage>
#include <QIcon>
#include <QSize>
#include <QString>
#include <atomic>
#include <optional>

namespace quillane {

// How the zoom preview reads the files it shows. Every read looks at the path with stat()
// first and opens regular files only, so a FIFO, a socket or a device never holds the
// preview up; reads are capped.
class ZoomFiles {
public:
    enum class Kind { missing, regular, directory, other };

    static constexpr qint64 textHeadBytes = 256 * 1024;

    struct Look {
        Kind kind = Kind::missing;
        qint64 size = 0;
    };

    // What stat() says of the path, links followed; nothing is opened.
    static Look look(const QString& path);

    // The picture, turned upright, scaled down (never up) to fit `maxPixels`; none when the
    // path is no regular file or does not decode within Qt's allocation limit.
    static std::optional<QImage> picture(const QString& path, QSize maxPixels);
    // The first 256 KB of a regular file as text.
    static std::optional<QString> textHead(const QString& path);

    // The icon of what lies at the path, by its name: a folder's, the theme's icon of the
    // file's type, or the generic document icon (also for anything missing).
    static QIcon icon(const QString& path);
    static QIcon genericIcon();

    // The MIME type the name suggests; the file is not opened.
    static QString typeByName(const QString& path);

    // How many pictures were decoded since the process began (what a refresh must not add to).
    static int decodes() { return decodes_.load(); }

private:
    static std::atomic<int> decodes_;
};

} // namespace quillane
