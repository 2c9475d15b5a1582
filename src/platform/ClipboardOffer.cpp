/*
 * Turns a QMimeData into X targets with their bytes encoded up front, so that a request can later
 * be met by a lookup with find(). from() sorts the formats into text, Qt's image and the rest;
 * what it accepts is kept by X name in targets_ and by MIME-style type in formats_ and data_.
 * contents() builds a reader's view from these.
 */
#include "platform/ClipboardOffer.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>

namespace quillane {

namespace {

const QString qtImageFormat = QStringLiteral("application/x-qt-image");
const QString pngFormat = QStringLiteral("image/png");

// Empty when the image cannot be encoded, which addFormat() takes as no picture.
QByteArray pngOf(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") ? png : QByteArray();
}

} // namespace

std::shared_ptr<const ClipboardOffer> ClipboardOffer::from(const QMimeData& item) {
    auto offer = std::make_shared<ClipboardOffer>();
    for (const QString& format : item.formats()) {
        if (format == ClipboardContents::textType)
            offer->addText(item.text());
        else if (format == qtImageFormat)
            offer->addFormat(pngFormat, pngOf(qvariant_cast<QImage>(item.imageData())));
        else
            offer->addFormat(format, item.data(format));
    }
    return offer;
}

// The first entry under a name stays, so names are unique in targets_.
void ClipboardOffer::add(const QByteArray& name, const QByteArray& type, const QByteArray& data) {
    for (const Target& target : targets_)
        if (target.name == name)
            return;
    targets_.append({name, type, data});
}

void ClipboardOffer::addText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    add("UTF8_STRING", "UTF8_STRING", utf8);
    add("text/plain;charset=utf-8", "text/plain;charset=utf-8", utf8);
    add("text/plain", "text/plain", utf8);
    add("STRING", "STRING", text.toLatin1());
    // TEXT leaves the encoding to the owner, so the type given here names the one used.
    add("TEXT", "UTF8_STRING", utf8);
    formats_.append(ClipboardContents::textType);
    data_.insert(ClipboardContents::textType, utf8);
}

void ClipboardOffer::addFormat(const QString& format, const QByteArray& data) {
    // A picture may come both as image/png and as Qt's image: the first good one is kept, and a
    // failed encoding leaves room for the other.
    if (formats_.contains(format) || (format == pngFormat && data.isEmpty()))
        return;
    add(format.toLatin1(), format.toLatin1(), data);
    formats_.append(format);
    data_.insert(format, data);
}

const ClipboardOffer::Target* ClipboardOffer::find(const QByteArray& name) const {
    for (const Target& target : targets_)
        if (target.name == name)
            return &target;
    return nullptr;
}

ClipboardContents ClipboardOffer::contents() const {
    ClipboardContents contents;
    contents.hasOwner = true;
    contents.ours = true;
    // UTF8_STRING, STRING, TEXT and text/plain fold into one type here.
    for (const Target& target : targets_) {
        const QString type = ClipboardContents::typeForTarget(target.name);
        if (!type.isEmpty() && !contents.types.contains(type))
            contents.types.append(type);
    }
    contents.data = data_;
    for (auto it = data_.cbegin(); it != data_.cend(); ++it)
        contents.sizes.insert(it.key(), it.value().size());
    return contents;
}

} // namespace quillane
