/*
 * Reads what the zoom preview needs from a path. look() asks stat() for kind and size, and
 * picture() and textHead() open the path only once it has come back regular. icon() uses the same
 * answer to choose between the generic icon, a folder's and one picked by MIME type. The decode
 * counter and the icon cache are static and last as long as the process.
 */
#include "lineui/ZoomFiles.h"

#include "core/PayloadCard.h"

#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QMimeDatabase>
#include <sys/stat.h>

namespace quillane {

std::atomic<int> ZoomFiles::decodes_{0};

ZoomFiles::Look ZoomFiles::look(const QString& path) {
    struct stat status {};
    // A failed stat(), as for a dangling link, yields the default Look: missing, size 0.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    if (S_ISREG(status.st_mode))
        return {Kind::regular, qint64(status.st_size)};
    if (S_ISDIR(status.st_mode))
        return {Kind::directory, 0};
    return {Kind::other, 0};
}

std::optional<QImage> ZoomFiles::picture(const QString& path, QSize maxPixels) {
    if (look(path).kind != Kind::regular)
        return std::nullopt;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && maxPixels.isValid() &&
        (size.width() > maxPixels.width() || size.height() > maxPixels.height())) {
        // Formats that can decode smaller (JPEG) do; the others are scaled after decoding.
        const QSize fitted = size.scaled(maxPixels, Qt::KeepAspectRatio);
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            reader.setScaledSize(fitted.transposed());
        else
            reader.setScaledSize(fitted);
    }
    // Counted before read(), so a picture that fails to decode adds to the count too.
    ++decodes_;
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0)
        return std::nullopt;
    return image;
}

std::optional<QString> ZoomFiles::textHead(const QString& path) {
    if (look(path).kind != Kind::regular)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An empty file gives an empty string, not none. A character cut in two at byte 262144 decodes
    // to a replacement mark.
    return QString::fromUtf8(file.read(textHeadBytes));
}

QString ZoomFiles::typeByName(const QString& path) {
    static const QMimeDatabase types;
    return types.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
}

QIcon ZoomFiles::genericIcon() {
    static const QIcon generic = QIcon::fromTheme(QStringLiteral("text-x-generic"),
                                                  QIcon(QStringLiteral(":/icons/document.svg")));
    return generic;
}

QIcon ZoomFiles::icon(const QString& path) {
    // Theme lookups run once per MIME type. The hash has no lock, so calls must come from one
    // thread.
    static QHash<QString, QIcon> byType;
    const Kind kind = look(path).kind;
    if (kind == Kind::missing)
        return genericIcon();
    static const QMimeDatabase types;
    // A folder is looked up by its type name: matched by extension, one called photos.zip would
    // get an archive's icon.
    const QMimeType type = kind == Kind::directory
                               ? types.mimeTypeForName(QStringLiteral("inode/directory"))
                               : types.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (auto found = byType.constFind(type.name()); found != byType.constEnd())
        return *found;
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull() && kind == Kind::directory)
        icon = QIcon::fromTheme(QStringLiteral("folder"));
    if (icon.isNull())
        icon = QIcon(PayloadCard::ownFileIconPath(QUrl::fromLocalFile(path)));
    byType.insert(type.name(), icon);
    return icon;
}

} // namespace quillane
