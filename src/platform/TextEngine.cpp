/*
 * Turns a picture into lines of text with boxes. The picture is made grey and sent, with the codes
 * of the models to use, to the calling thread's reader process; the printed lines that come back
 * are cut at gutters, joined into text and given normalised boxes. Requests and answers are
 * QDataStream bytes, so both ends must keep the same fields, order and stream version. One flag
 * shared by all threads makes later reads return empty.
 */
#include "platform/TextEngine.h"

#include "platform/GreyPicture.h"
#include "platform/ReaderProcess.h"
#include "platform/tesseract/TesseractReading.h"

#include <QIODevice>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <utility>

namespace quillane {

namespace {

using namespace tesseract_module;

// Our language names and the models that read them, in the order of preference.
const std::pair<const char*, const char*> models[] = {
    {"zh-Hans", "chi_sim"},
    {"zh-Hant", "chi_tra"},
    {"en-US", "eng"},
};

// Atomic because several threads may read while another one stops them; nothing sets it back to
// false.
std::atomic_bool stopped{false};

// A request to the reader: its kind, then what `write` adds.
template <typename Write> QByteArray requestOf(Request kind, Write write) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(streamVersion);
    out << kind;
    write(out);
    return bytes;
}

// The grey picture's rows without the padding at their ends.
QByteArray packedRows(const QImage& grey) {
    // QImage aligns its rows to four bytes, so a row 5 pixels wide takes 8 bytes, of which 5 are
    // copied. This counts on one byte a pixel.
    QByteArray pixels(qsizetype(grey.width()) * grey.height(), Qt::Uninitialized);
    for (int row = 0; row < grey.height(); ++row)
        std::memcpy(pixels.data() + qsizetype(row) * grey.width(), grey.constScanLine(row),
                    size_t(grey.width()));
    return pixels;
}

// The calling thread's reader's answer to a read of the grey picture; none when the reader
// could not be started or gave no whole answer.
std::optional<std::pair<Outcome, QList<PrintedLine>>> askToRead(const QImage& grey,
                                                                const QByteArray& codes) {
    const QByteArray request = requestOf(Request::read, [&](QDataStream& out) {
        out << codes << qint32(grey.width()) << qint32(grey.height()) << packedRows(grey);
    });
    const std::optional<QByteArray> answer = ReaderProcess::ofThisThread().ask(request);
    if (!answer)
        return std::nullopt;
    QDataStream in(*answer);
    in.setVersion(streamVersion);
    Outcome outcome = Outcome::failed;
    QList<PrintedLine> printed;
    in >> outcome >> printed;
    // An answer cut short leaves the stream in an error state and counts as no answer, so
    // half-read lines go no further.
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return std::pair{outcome, printed};
}

QByteArray modelsFor(const QStringList& languages) {
    QByteArrayList codes;
    for (const QString& language : languages)
        for (const auto& [name, code] : models)
            if (language == QLatin1String(name))
                codes.append(code);
    // The caller's order is kept: "en-US" then "zh-Hans" gives "eng+chi_sim". Unknown names add
    // nothing, and when none is known English is read.
    return codes.isEmpty() ? QByteArray("eng") : codes.join('+');
}

// QRect::right() is one less than this: a box at x 10 with width 5 ends at 15 here, where right()
// gives 14.
int rightEdge(const QRect& box) {
    return box.x() + box.width();
}

// The words' extent across, the line's band down.
QRect boxOf(const QList<TextEngine::Word>& words, const PrintedLine& line) {
    // Needs at least one word, since the first one gives the starting extent.
    int left = words.first().box.x();
    int right = rightEdge(words.first().box);
    for (const TextEngine::Word& word : words) {
        left = std::min(left, word.box.x());
        right = std::max(right, rightEdge(word.box));
    }
    return QRect(left, line.top, right - left, line.bottom - line.top);
}

// The lines Tesseract found, each cut at its gutters but a grid's, which are read across.
QList<TextEngine::Line> linesOf(const QList<PrintedLine>& printed, const QSize& picture) {
    QList<TextEngine::Line> lines;
    for (const PrintedLine& line : printed)
        for (const QList<TextEngine::Word>& run :
             line.whole ? QList<QList<TextEngine::Word>>{line.words}
                        : TextEngine::splitAtGutters(line.words, line.bottom - line.top))
            lines.append({TextEngine::joinedWords(run),
                          TextEngine::normalisedBox(boxOf(run, line), picture)});
    return lines;
}

// Characters of the scripts that put no spaces between words.
bool isWide(char32_t c) {
    switch (QChar::script(c)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
        return true;
    default:
        break;
    }
    // Marks such as the ideographic comma belong to the script Common, which the switch above does
    // not catch, so they are told by their code ranges.
    return (c >= 0x3000 && c <= 0x303F)     // CJK symbols and punctuation
           || (c >= 0xFE30 && c <= 0xFE4F)  // CJK compatibility forms
           || (c >= 0xFF00 && c <= 0xFFEF); // full-width and half-width forms
}

} // namespace

QStringList TextEngine::installedLanguages() {
    // A reader started only for this question does not stay.
    ReaderProcess& reader = ReaderProcess::ofThisThread();
    // Taken before asking, because the question itself may start the reader.
    const bool wasRunning = reader.isRunning();
    const std::optional<QByteArray> answer =
        reader.ask(requestOf(Request::models, [](QDataStream&) {}));
    if (!wasRunning)
        reader.end();
    if (!answer)
        return {};
    QDataStream in(*answer);
    in.setVersion(streamVersion);
    QStringList found;
    in >> found;
    QStringList installed;
    // Going through the table, not the answer, gives the table's order however the reader lists
    // its models.
    for (const auto& [name, code] : models)
        if (found.contains(QLatin1String(code)))
            installed.append(QLatin1String(name));
    return installed;
}

TextEngine::Reading TextEngine::read(const QImage& picture, const QStringList& languages) {
    // Neither case is a failure: the caller gets no lines and no reason.
    if (stopped || picture.isNull())
        return {};
    const QByteArray codes = modelsFor(languages);
    const QImage grey = GreyPicture::of(picture);
    const auto answer = askToRead(grey, codes);
    if (!answer)
        return {{}, QStringLiteral("The text reader could not be started or gave no answer")};
    const auto& [outcome, printed] = *answer;
    switch (outcome) {
    case Outcome::modelsMissing:
        return {{},
                QStringLiteral("The language models %1 could not be loaded")
                    .arg(QString::fromLatin1(codes))};
    case Outcome::failed:
        return {{}, QStringLiteral("Tesseract could not recognise the picture")};
    case Outcome::read:
        break;
    }
    // The boxes are in pixels of the grey picture the reader was sent, so its size is what they
    // are divided by.
    return {linesOf(printed, grey.size()), std::nullopt};
}

void TextEngine::releaseThreadEngine() {
    ReaderProcess::ofThisThread().end();
}

void TextEngine::stopAll() {
    // The flag is set first, so that a read beginning while the readers are being stopped returns
    // before it asks one.
    stopped = true;
    ReaderProcess::stopAll();
}

QRectF TextEngine::normalisedBox(const QRect& pixels, const QSize& picture) {
    // At least 1, so an empty picture does not lead to a division by zero.
    const double width = std::max(picture.width(), 1);
    const double height = std::max(picture.height(), 1);
    const double bottom = pixels.y() + pixels.height();
    // In a picture 100 high, a box at y 10 with height 20 has its bottom at 30, which gives y 0.7
    // and height 0.2.
    return QRectF(pixels.x() / width, (height - bottom) / height, pixels.width() / width,
                  pixels.height() / height);
}

QList<QList<TextEngine::Word>> TextEngine::splitAtGutters(const QList<Word>& words,
                                                          int lineHeight) {
    QList<QList<Word>> runs;
    const double gutter = gutterInLineHeights * lineHeight;
    for (const Word& word : words) {
        // Words are expected from left to right. With a line height of 20 the gutter is 30: after
        // a word ending at 50, one at 80 starts a new run and one at 79 stays. Overlapping words
        // have a negative gap and stay together.
        if (runs.isEmpty() || word.box.x() - rightEdge(runs.last().last().box) >= gutter)
            runs.append(QList<Word>());
        runs.last().append(word);
    }
    return runs;
}

QString TextEngine::joinedWords(const QList<Word>& words) {
    QStringList texts;
    texts.reserve(words.size());
    for (const Word& word : words)
        texts.append(word.text);
    return withoutSpacesBetweenWideCharacters(texts.join(QLatin1Char(' ')));
}

QString TextEngine::withoutSpacesBetweenWideCharacters(const QString& text) {
    // Whole code points, because rarer Han characters take two QChars and neither half would be
    // recognised alone.
    const QList<uint> characters = text.toUcs4();
    QList<uint> kept;
    kept.reserve(characters.size());
    for (qsizetype i = 0; i < characters.size(); ++i) {
        // Only spaces with a wide character on both sides go. Between a Han character and a Latin
        // word, or at the end of the text, they are kept.
        if (characters[i] == ' ' && !kept.isEmpty() && isWide(kept.last())) {
            qsizetype next = i;
            while (next < characters.size() && characters[next] == ' ')
                ++next;
            if (next < characters.size() && isWide(characters[next])) {
                // The loop's own step then lands on the wide character: with spaces at 1 and 2 and
                // the character at 3, i becomes 2, then 3.
                i = next - 1;
                continue;
            }
        }
        kept.append(characters[i]);
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(kept.constData()), kept.size());
}

} // namespace quillane
