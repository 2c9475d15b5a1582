#include "core/Tolped.h"

#include "core/PayloadCard.h"

namespace quillane {

namespace {

bool isAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 0x7f)
            return false;
    return true;
}

} // namespace

bool Tolped::operator==(const Tolped& other) const {
    return id == other.id && falling == other.falling && flying == other.flying
           && payload == other.payload && origin == other.origin && rich == other.rich
           && pinned == other.pinned && qrcodes == other.qrcodes && ocr == other.ocr
           && thumb == other.thumb;
}

bool Tolped::isFile() const {
    const Payload::File* file = payload.asFile();
    return file && !file->urls.isEmpty();
}

QString Tolped::folded(const QString& text) {
    // Most card text is ASCII: lower-casing is all the folding it needs.
    if (isAscii(text))
        return text.toLower();
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            result.append(c);
    }
    return result.toCaseFolded();
}

QStringList Tolped::parts(const Tolped& card) {
    QStringList parts;
    if (const Payload::Text* text = card.payload.asText()) {
        parts.append(folded(text->text));
        if (PayloadCard::isLink(card.payload)) {
            const QString host = QUrl(text->text).host();
            if (!host.isEmpty())
                parts.append(folded(host));
        }
    }
    if (card.origin.app)
        parts.append(folded(*card.origin.app));
    if (card.payload.asImage() || card.payload.asFile()) {
        const QList<QUrl> urls = card.payload.asImage() ? QList<QUrl>{card.payload.asImage()->url}
                                                        : card.payload.asFile()->urls;
        for (const QUrl& url : urls)
            parts.append(folded(url.path()));
    }
    if (card.qrcodes)
        for (const QString& code : *card.qrcodes)
            parts.append(folded(code));
    if (card.ocr && !card.ocr->isEmpty())
        parts.append(folded(*card.ocr));
    return parts;
}

} // namespace quillane
