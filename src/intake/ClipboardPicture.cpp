#include "intake/ClipboardPicture.h"

#include "core/QuillaneLog.h"
#include "intake/Inbox.h"
#include "platform/AtomicFile.h"
#include "platform/SystemLog.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLocale>
#include <QUrl>
#include <array>

namespace quillane {

namespace {

QByteArray readerFormat(const QString& type) { return type.section(QLatin1Char('/'), 1).toLatin1(); }

// The picture's size from its header alone; invalid when the header cannot be read.
QSize headerSize(const QByteArray& data, const QString& type) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, readerFormat(type));
    return reader.size();
}

quint32 crc32(const char* bytes, qsizetype length) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> entries{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    quint32 c = 0xffffffffu;
    for (qsizetype i = 0; i < length; ++i)
        c = table[(c ^ quint8(bytes[i])) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

quint32 bigEndian32(const char* bytes) {
    return quint32(quint8(bytes[0])) << 24 | quint32(quint8(bytes[1])) << 16 |
           quint32(quint8(bytes[2])) << 8 | quint32(quint8(bytes[3]));
}

} // namespace

// The PNG is kept as it came, so it is checked without decoding (which would take up to
// four bytes for each of its 80 million pixels): the signature, then chunks whose lengths
// fit and whose checksums hold, from the header chunk up to the end chunk.
bool ClipboardPicture::isWholePng(const QByteArray& data) {
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!data.startsWith(signature))
        return false;
    qsizetype at = signature.size();
    bool first = true;
    while (data.size() - at >= 12) {
        const qint64 length = bigEndian32(data.constData() + at);
        if (length > data.size() - at - 12)
            return false;
        const char* typeAndData = data.constData() + at + 4;
        if (bigEndian32(typeAndData + 4 + length) != crc32(typeAndData, 4 + length))
            return false;
        const QByteArray type(typeAndData, 4);
        if (first && type != "IHDR")
            return false;
        if (type == "IEND")
            return true;
        first = false;
        at += 12 + length;
    }
    return false;
}

std::optional<Payload> ClipboardPicture::imagePayload(const ClipboardContents& contents,
                                                      qint64 latestCount) {
    const auto type = firstPictureType(contents.types);
    if (!type)
        return std::nullopt;
    // A PNG too long to keep was never pulled; its length was told.
    if (*type == pngType && contents.overSize.contains(pngType)) {
        QuillaneLog::write(QStringLiteral("Picture skipped: %1 bytes is over the %2 cap")
                               .arg(contents.sizes.value(pngType))
                               .arg(maxPngBytes));
        return std::nullopt;
    }
    const QByteArray data = contents.dataFor(*type);
    if (data.isEmpty() || latestCount != contents.count)
        return std::nullopt;
    const auto bytes = png(data, *type);
    if (!bytes)
        return std::nullopt;
    const auto path = save(*bytes);
    if (!path)
        return std::nullopt;
    return Payload::image(QUrl::fromLocalFile(*path));
}

std::optional<QString> ClipboardPicture::firstPictureType(const QStringList& types) {
    for (const QString& type : {pngType, tiffType, jpegType})
        if (types.contains(type))
            return type;
    return std::nullopt;
}

bool ClipboardPicture::fitsPixelBound(const QSize& size) {
    return size.width() >= 1 && size.height() >= 1 &&
           qint64(size.width()) <= maxPixels / size.height();
}

std::optional<QByteArray> ClipboardPicture::png(const QByteArray& data, const QString& type) {
    // Bounds first, from the header: a picture out of bounds is never decoded.
    if (!fitsPixelBound(headerSize(data, type)))
        return std::nullopt;
    return type == pngType ? keptPng(data) : encodedPng(data, type);
}

std::optional<QByteArray> ClipboardPicture::keptPng(const QByteArray& data) {
    if (!withinByteCap(data) || !isWholePng(data))
        return std::nullopt;
    return data;
}

std::optional<QByteArray> ClipboardPicture::encodedPng(const QByteArray& data, const QString& type) {
    QBuffer source;
    source.setData(data);
    source.open(QIODevice::ReadOnly);
    QImageReader reader(&source, readerFormat(type));
    // The header check already bounds the picture at 80 million pixels; let Qt decode that
    // much (4 bytes a pixel) instead of stopping at its smaller default.
    reader.setAllocationLimit(80 * 4);
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image) || !withinByteCap(encoded))
        return std::nullopt;
    return encoded;
}

bool ClipboardPicture::withinByteCap(const QByteArray& png) {
    if (png.size() <= maxPngBytes)
        return true;
    QuillaneLog::write(QStringLiteral("Picture skipped: %1 bytes is over the %2 cap")
                           .arg(png.size())
                           .arg(maxPngBytes));
    return false;
}

std::optional<QString> ClipboardPicture::save(const QByteArray& png) {
    Inbox::prepare();
    const QString path =
        Inbox::uniqueURL(QStringLiteral("Clipboard ") + stamp() + QStringLiteral(".png"));
    QString error;
    if (!AtomicFile::write(path, png, 0600, &error)) {
        qCWarning(lineLog, "Could not save a copied picture: %s", qUtf8Printable(error));
        return std::nullopt;
    }
    Inbox::announceOwnWrite(path);
    return path;
}

QString ClipboardPicture::stamp(const QDateTime& at) {
    return QLocale::c().toString(at.toLocalTime(), QStringLiteral("yyyy-MM-dd 'at' HH.mm.ss"));
}

} // namespace quillane
