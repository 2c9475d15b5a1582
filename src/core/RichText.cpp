/*
 * Carries the formatted forms of a text between a clipboard item, a value in memory and JSON.
 * from() and fromJson() build the value, write() and toJson() give it back, and a form that is
 * absent is left out instead of written empty. HTML is held as decoded text and leaves as UTF-8,
 * while RTF stays raw bytes and passes through JSON as Base64.
 */
#include "core/RichText.h"

#include "core/DecodeError.h"

#include <QMimeData>
#include <QStringDecoder>

namespace quillane {

namespace {

// As QMimeData::html() reads it: a byte-order mark or a charset in the markup wins (some
// programs send UTF-16), UTF-8 otherwise.
QString decodedHtml(const QByteArray& bytes) {
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    return decoder.isValid() ? QString(decoder(bytes)) : QString::fromUtf8(bytes);
}

} // namespace

std::optional<RichText> RichText::from(const QMimeData& item) {
    RichText rich;
    if (item.hasFormat(rtfType)) {
        QByteArray rtf = item.data(rtfType);
        // Each form is judged on its own: an RTF of 2,097,152 bytes is kept, one byte more drops
        // it and leaves the HTML unaffected.
        if (rtf.size() <= maxRtfBytes)
            rich.rtf = std::move(rtf);
    }
    if (item.hasFormat(htmlType)) {
        // Read once: on X11 every read fetches the data from its owner again.
        const QByteArray html = item.data(htmlType);
        if (html.size() <= maxHtmlBytes)
            rich.html = decodedHtml(html);
    }
    if (!rich.rtf && !rich.html)
        return std::nullopt;
    return rich;
}

void RichText::write(QMimeData& item) const {
    if (rtf)
        item.setData(rtfType, *rtf);
    if (html)
        item.setData(htmlType, html->toUtf8());
}

QJsonObject RichText::toJson() const {
    QJsonObject json;
    if (rtf)
        json.insert(QStringLiteral("rtf"), QString::fromLatin1(rtf->toBase64()));
    if (html)
        json.insert(QStringLiteral("html"), *html);
    return json;
}

RichText RichText::fromJson(const QJsonValue& json) {
    if (!json.isObject())
        throw DecodeError("Expected a rich text object.");
    const QJsonObject object = json.toObject();
    RichText rich;

    const QJsonValue rtf = object.value(QStringLiteral("rtf"));
    if (rtf.isString()) {
        // Without the abort option Qt skips invalid characters and returns damaged bytes as if
        // they were the RTF.
        auto decoded = QByteArray::fromBase64Encoding(rtf.toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            throw DecodeError("Invalid Base64 in \"rtf\" of a rich text.");
        rich.rtf = *decoded;
    } else if (!rtf.isUndefined() && !rtf.isNull()) {
        throw DecodeError("Invalid \"rtf\" in a rich text.");
    }

    // As with "rtf", a missing or null value means absent and another type throws. An empty object
    // therefore gives a value with neither form, where from() would give none.
    const QJsonValue html = object.value(QStringLiteral("html"));
    if (html.isString())
        rich.html = html.toString();
    else if (!html.isUndefined() && !html.isNull())
        throw DecodeError("Invalid \"html\" in a rich text.");
    return rich;
}

} // namespace quillane
