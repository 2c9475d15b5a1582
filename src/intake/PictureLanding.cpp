/*
 * Copies a card's picture from the bundle's folder to the live one and hands back a card that
 * points at the copy. The URL contributes only its file name: `landed` extracts it, `land` looks
 * for it in the bundle and picks a target, and `copyInto` does the copying. Each step that cannot
 * go on returns none, which `landed` turns into the unchanged payload.
 */
#include "intake/PictureLanding.h"

#include "intake/BundleFiles.h"
#include "intake/Inbox.h"

#include <QUrl>

namespace quillane {

PictureLanding::PictureLanding(QString bundlePictures, QString livePictures)
    : bundlePictures_(std::move(bundlePictures)), livePictures_(std::move(livePictures)) {}

std::optional<QString> PictureLanding::pictureName(const QUrl& url) {
    // The path is split while still encoded, so an escaped slash is not taken for a separator:
    // "a/b%2Fc.png" gives "b%2Fc.png", which decodes to "b/c.png" and is then refused as no plain
    // name.
    const QString encodedPath = url.path(QUrl::FullyEncoded);
    const QString last = encodedPath.mid(encodedPath.lastIndexOf(QLatin1Char('/')) + 1);
    const QString name = QUrl::fromPercentEncoding(last.toUtf8());
    if (!BundleFiles::isPlainName(name))
        return std::nullopt;
    return name;
}

Payload PictureLanding::landed(const Payload& payload) const {
    const Payload::Image* image = payload.asImage();
    if (!image)
        return payload;
    const std::optional<QString> name = pictureName(image->url);
    if (!name)
        return payload;
    const std::optional<QString> target = land(*name);
    return target ? Payload::image(QUrl::fromLocalFile(*target)) : payload;
}

bool PictureLanding::holdsPictureOf(const Payload& payload) const {
    const Payload::Image* image = payload.asImage();
    const std::optional<QString> name = image ? pictureName(image->url) : std::nullopt;
    return name && BundleFiles::kindOf(bundlePictures_) == BundleFiles::Kind::folder &&
           BundleFiles::kindOf(bundlePictures_ + QLatin1Char('/') + *name) == BundleFiles::Kind::regular;
}

std::optional<QString> PictureLanding::land(const QString& name) const {
    if (BundleFiles::kindOf(bundlePictures_) != BundleFiles::Kind::folder)
        return std::nullopt;
    const QString source = bundlePictures_ + QLatin1Char('/') + name;
    if (BundleFiles::kindOf(source) != BundleFiles::Kind::regular ||
        !BundleFiles::makeFolders(livePictures_))
        return std::nullopt;

    // The name itself, else "name 2", "name 3", …: the first that holds the same bytes is
    // reused, the first free one takes a copy.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // With `dot > 0` a leading dot does not start an extension: "cat.png" is retried as "cat
    // 2.png", but ".cat" as ".cat 2".
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    QString candidate = name;
    for (int number = 2;; ++number) {
        const QString target = livePictures_ + QLatin1Char('/') + candidate;
        const BundleFiles::Kind kind = BundleFiles::kindOf(target);
        if (kind == BundleFiles::Kind::missing)
            return copyInto(source, target);
        // Reusing an identical file keeps a repeated landing from piling up copies. A folder or a
        // different picture under this name moves the search to the next number.
        if (kind == BundleFiles::Kind::regular && BundleFiles::sameBytes(source, target))
            return target;
        candidate = stem + QLatin1Char(' ') + QString::number(number) + extension;
    }
}

std::optional<QString> PictureLanding::copyInto(const QString& source, const QString& target) const {
    if (!BundleFiles::copyRegular(source, target))
        return std::nullopt;
    Inbox::announceOwnWrite(target);
    return target;
}

} // namespace quillane
