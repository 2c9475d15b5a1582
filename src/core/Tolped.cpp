/*
 * Compares cards and derives the folded strings a search looks through. parts() collects a card's
 * searchable texts and passes each through folded(), so a query has to be folded the same way to
 * match. folded() lower-cases plain ASCII at once, takes other BMP characters from FoldTable and
 * normalises the rest one by one. The table fills as characters turn up and is shared between
 * threads without a lock.
 */
#include "core/Tolped.h"

#include "core/PayloadCard.h"

#include <array>
#include <atomic>
#include <memory>
#include <string>

namespace quillane {

namespace {

bool isAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 0x7f)
            return false;
    return true;
}

// The folded form of one character: decomposed, combining marks dropped, case folded.
QString foldedCharacter(const QString& character) {
    // Decomposing must come first: "É" is a single letter until it splits into "E" and a combining
    // accent, which is dropped, leaving "e".
    QString kept;
    for (QChar c : character.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            kept.append(c);
    return kept.toCaseFolded();
}

// Normalising a whole text is slow (about 10 ms for 20,000 accented characters), and search
// folds every card on every keystroke. Characters fold one by one to the same result, so the
// folded form of each BMP character is worked out once, a block of 256 at a time.
class FoldTable {
public:
    static FoldTable& shared() {
        static FoldTable table;
        return table;
    }

    // Appends the folded form of a BMP character (not a surrogate) to a buffer with room for
    // three more units; returns the new end.
    char16_t* append(char16_t code, char16_t* out) {
        // U+00E9 is entry 0xE9 of block 0. A null return means that nothing was written and the
        // caller must fold the character itself.
        const Entry& entry = block(code >> 8)[code & 0xff];
        if (entry.length == Entry::tooLong)
            return nullptr;
        for (quint8 i = 0; i < entry.length; ++i)
            *out++ = entry.units[i];
        return out;
    }

private:
    struct Entry {
        // Zero cannot serve as this marker: a combining mark on its own folds to nothing, which is
        // a valid length of 0.
        static constexpr quint8 tooLong = 0xff;
        char16_t units[3] = {};
        quint8 length = 0;
    };
    using Block = std::array<Entry, 256>;

    const Block& block(int index) {
        // The acquire pairs with the release in the exchange below, so a thread that sees the
        // pointer also sees the filled entries.
        Block* existing = blocks_[index].load(std::memory_order_acquire);
        if (existing)
            return *existing;
        auto made = std::make_unique<Block>();
        for (int low = 0; low < 256; ++low) {
            const char16_t code = char16_t((index << 8) | low);
            Entry& entry = (*made)[low];
            // Half of a surrogate pair is no character by itself, so it is left to the caller.
            if (QChar::isSurrogate(code)) {
                entry.length = Entry::tooLong;
                continue;
            }
            const QString folded = foldedCharacter(QString(QChar(code)));
            if (folded.size() > 3) {
                entry.length = Entry::tooLong;
                continue;
            }
            entry.length = quint8(folded.size());
            for (qsizetype i = 0; i < folded.size(); ++i)
                entry.units[i] = folded[i].unicode();
        }
        // Two threads may build the same block; the first to store it wins. For the other, the
        // failed exchange puts the winner's pointer in `existing`, and its own copy is freed on
        // return. A stored block is never changed or freed, so references to it stay valid.
        if (blocks_[index].compare_exchange_strong(existing, made.get(), std::memory_order_acq_rel))
            return *made.release();
        return *existing;
    }

    std::array<std::atomic<Block*>, 256> blocks_{};
};

} // namespace

bool Tolped::operator==(const Tolped& other) const {
    return id == other.id && falling == other.falling && flying == other.flying
           && payload == other.payload && origin == other.origin && rich == other.rich
           && pinned == other.pinned && qrcodes == other.qrcodes && ocr == other.ocr
           && thumb == other.thumb && thumbSize == other.thumbSize;
}

// A file payload with an empty list of URLs does not count as a file.
bool Tolped::isFile() const {
    const Payload::File* file = payload.asFile();
    return file && !file->urls.isEmpty();
}

QString Tolped::folded(const QString& text) {
    // Most card text is ASCII: lower-casing is all the folding it needs.
    if (isAscii(text))
        return text.toLower();
    FoldTable& table = FoldTable::shared();
    std::u16string buffer;
    // With three spare units, a text whose characters each fold to at most one unit never makes
    // the buffer grow.
    buffer.resize(text.size() + 3);
    char16_t* out = buffer.data();
    auto makeRoom = [&](qsizetype needed) {
        const qsizetype used = out - buffer.data();
        if (used + needed > qsizetype(buffer.size())) {
            // Resizing may move the buffer, so the write position is kept as an offset and set
            // again. With 10 units used of 12 and 3 needed, the buffer grows to 27.
            buffer.resize(buffer.size() * 2 + needed);
            out = buffer.data() + used;
        }
    };
    auto appendString = [&](const QString& folded) {
        makeRoom(folded.size());
        for (QChar c : folded)
            *out++ = c.unicode();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The ASCII branch and FoldTable::append() write without checking for room, so it must be
        // made before either runs.
        makeRoom(3);
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            *out++ = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // Both halves are folded together as one character, and the extra step keeps the low
            // half from being handled again.
            appendString(foldedCharacter(text.mid(i, 2)));
            ++i;
        } else if (char16_t* end = QChar::isSurrogate(c) ? nullptr : table.append(c, out)) {
            out = end;
        } else {
            // Lone surrogates and characters that fold to more than three units end up here.
            appendString(foldedCharacter(QString(QChar(c))));
        }
    }
    // The buffer is usually longer than the result, so the length comes from the write position.
    return QString::fromUtf16(buffer.data(), out - buffer.data());
}

QStringList Tolped::parts(const Tolped& card) {
    QStringList parts;
    if (const Payload::Text* text = card.payload.asText()) {
        parts.append(folded(text->text));
        if (PayloadCard::isLink(card.payload)) {
            const QString host = QUrl(text->text).host();
            // QUrl finds no host in a text without a scheme, such as "example.com/a"; no empty
            // string is added then.
            if (!host.isEmpty())
                parts.append(folded(host));
        }
    }
    if (card.origin.app)
        parts.append(folded(*card.origin.app));
    if (card.payload.asImage() || card.payload.asFile()) {
        const QList<QUrl> urls = card.payload.asImage() ? QList<QUrl>{card.payload.asImage()->url}
                                                        : card.payload.asFile()->urls;
        // Only the path is searchable, in decoded form: "a%20b" is found as "a b".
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
