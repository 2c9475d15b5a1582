/*
 * Reads the lines of a picture through the text engine and shapes them in two ways. For plain
 * text, the engine's lines are joined in the order given and cut to the limit. For blocks, the
 * lines are trimmed, sorted and merged across by `joinNeighbours`, then gathered downwards by
 * `paragraphs`, which relies on that sorted order. Both paths share `read`, which shrinks large
 * pictures and logs failures. Distances are compared relative to line height, so the grouping
 * works alike for small and large print.
 */
#include "intake/PictureText.h"

#include "intake/ScanInput.h"
#include "platform/Graphemes.h"
#include "platform/SystemLog.h"
#include "platform/TextEngine.h"

#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

// A line's box as the grouping compares it: x and width times the picture's aspect, so that
// distances across and down are both in picture heights.
struct Scaled {
    double minX, maxX, minY, maxY, height;
    double midY() const { return (minY + maxY) / 2; }
};

// With an aspect of 1.5, a box at x 0.2 and 0.4 wide runs from 0.3 to 0.9 here, while y and height
// stay as they are.
Scaled scaled(const QRectF& box, double aspect) {
    return {box.x() * aspect, (box.x() + box.width()) * aspect, box.y(), box.y() + box.height(),
            box.height()};
}

// The smallest box holding both (the union of two boxes given in the same coordinates).
QRectF unionOf(const QRectF& a, const QRectF& b) {
    const double minX = std::min(a.x(), b.x());
    const double minY = std::min(a.y(), b.y());
    const double maxX = std::max(a.x() + a.width(), b.x() + b.width());
    const double maxY = std::max(a.y() + a.height(), b.y() + b.height());
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

// Middles that differ by no more than this fraction of the picture height count as level.
constexpr double levelTolerance = 0.0001;
constexpr qsizetype paragraphsLookedBack = 6;

// Top to bottom, then left to right among lines whose middles are level.
bool readsBefore(const PictureText::Line& a, const PictureText::Line& b) {
    const double aMid = a.box.y() + a.box.height() / 2;
    const double bMid = b.box.y() + b.box.height() / 2;
    if (std::abs(aMid - bMid) <= levelTolerance)
        return a.box.x() < b.box.x();
    // y grows upwards, so the larger middle is the higher line and comes first.
    return aMid > bMid;
}

} // namespace

const QStringList& PictureText::languages() {
    // Initialised on the first call and kept for the life of the process, so languages installed
    // later are not picked up until a restart.
    static const QStringList chosen = [] {
        const QStringList installed = TextEngine::installedLanguages();
        QStringList kept;
        for (const char* language : {"zh-Hans", "zh-Hant", "en-US"})
            if (installed.contains(QLatin1String(language)))
                kept.append(QLatin1String(language));
        return kept.isEmpty() ? QStringList{QStringLiteral("en-US")} : kept;
    }();
    return chosen;
}

const QSet<QString>& PictureText::terminators() {
    static const QSet<QString> characters{
        QStringLiteral("."),      QStringLiteral("!"),      QStringLiteral("?"),
        QStringLiteral(":"),      QStringLiteral(";"),      QStringLiteral("\u3002"),
        QStringLiteral("\uFF01"), QStringLiteral("\uFF1F"), QStringLiteral("\uFF1A"),
        QStringLiteral("\uFF1B"), QStringLiteral("\u2026")};
    return characters;
}

QString PictureText::recognize(const QUrl& picture) { return recognizeWhenReadable(picture).value_or(QString()); }

std::optional<QString> PictureText::recognizeWhenReadable(const QUrl& picture) {
    const std::optional<QImage> image = ScanInput::read(picture);
    if (!image)
        return QString(); // a file that is no picture holds no text, now or later
    // An engine failure stays none here, unlike the empty string above, so that a caller can tell
    // "not read" from "no text".
    const std::optional<QList<Line>> lines = read(*image, QStringLiteral("Text read failed: "));
    if (!lines)
        return std::nullopt;
    return joined(*lines);
}

QString PictureText::recognize(const QImage& image) {
    const std::optional<QList<Line>> lines = read(image, QStringLiteral("Text read failed: "));
    return lines ? joined(*lines) : QString();
}

QString PictureText::joined(const QList<Line>& lines) {
    QStringList texts;
    texts.reserve(lines.size());
    for (const Line& line : lines)
        texts.append(line.text);
    return Graphemes::left(texts.join(QLatin1Char('\n')), textLimit);
}

QList<TextBlock> PictureText::blocks(const QImage& image) {
    // The `max` keeps the division defined for an image of height 0.
    const double aspect = double(image.width()) / std::max(image.height(), 1);
    return paragraphs(joinNeighbours(observations(image), aspect), aspect);
}

QList<PictureText::Line> PictureText::observations(const QImage& image) {
    // A failed read becomes an empty list, so callers of `blocks` cannot tell it from a picture
    // without text.
    const std::optional<QList<Line>> lines =
        read(image, QStringLiteral("Block text read failed: "));
    QList<Line> kept;
    for (const Line& line : lines.value_or(QList<Line>()))
        if (const QString text = line.text.trimmed(); !text.isEmpty())
            kept.append({text, line.box});
    return kept;
}

// The engine's lines as it gives them; none, with the failure logged, when it could not read.
std::optional<QList<PictureText::Line>> PictureText::read(const QImage& image,
                                                          const QString& failurePrefix) {
    // Boxes are fractions of the picture, so reading a shrunk copy does not shift them.
    const TextEngine::Reading reading = TextEngine::read(fitted(image, longestSide), languages());
    if (reading.failure) {
        qCWarning(lineLog, "%s", qUtf8Printable(failurePrefix + *reading.failure));
        return std::nullopt;
    }
    QList<Line> lines;
    lines.reserve(reading.lines.size());
    for (const TextEngine::Line& line : reading.lines)
        lines.append({line.text, line.box});
    return lines;
}

QImage PictureText::fitted(const QImage& image, int limit) {
    const QSize size = ScanInput::fitted(image.size(), limit);
    if (size == image.size())
        return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QList<PictureText::Line> PictureText::joinNeighbours(QList<Line> lines, double aspect) {
    // Each line is compared only with the latest joined one, so fragments of a printed line must
    // already be next to each other.
    std::stable_sort(lines.begin(), lines.end(), readsBefore);
    QList<Line> joined;
    for (const Line& line : lines) {
        if (!joined.isEmpty() && areNeighbours(joined.last(), line, aspect)) {
            Line& last = joined.last();
            last.text += QLatin1Char(' ') + line.text;
            // The widened box makes the next fragment measure its gap from the end of the whole
            // joined line.
            last.box = unionOf(last.box, line.box);
        } else {
            joined.append(line);
        }
    }
    return joined;
}

// Whether `right` continues `left` on the same printed line: as tall, level, and starting
// close after it ends.
bool PictureText::areNeighbours(const Line& left, const Line& right, double aspect) {
    const Scaled l = scaled(left.box, aspect);
    const Scaled r = scaled(right.box, aspect);
    const double h = std::min(l.height, r.height);
    const double gap = r.minX - l.maxX;
    // For heights 0.04 and 0.05, `h` is 0.04: the height difference of 0.01 is under 0.018, the
    // middles must lie less than 0.02 apart, and the gap must be from 0 up to, but not including,
    // 0.032. Overlapping boxes give a negative gap and are not joined.
    return std::abs(l.height - r.height) < 0.45 * h && std::abs(l.midY() - r.midY()) < 0.5 * h &&
           gap >= 0 && gap < 0.8 * h;
}

QList<TextBlock> PictureText::paragraphs(const QList<Line>& lines, double aspect) {
    QList<QList<Line>> found;
    for (const Line& line : lines) {
        // A line that continues nothing opens a paragraph, so no paragraph is ever empty and
        // `last()` and `first()` can be called on each.
        if (const std::optional<qsizetype> index = paragraph(found, line, aspect))
            found[*index].append(line);
        else
            found.append({line});
    }
    QList<TextBlock> blocks;
    blocks.reserve(found.size());
    for (const QList<Line>& lines : found)
        blocks.append(blockOf(lines));
    return blocks;
}

std::optional<qsizetype> PictureText::paragraph(const QList<QList<Line>>& found, const Line& line,
                                                double aspect) {
    const Scaled l = scaled(line.box, aspect);
    const qsizetype oldest = std::max<qsizetype>(0, found.size() - paragraphsLookedBack);
    // Searches from the newest paragraph back. In a two-column picture the sorted lines alternate
    // between columns, so the paragraph a line continues is often not the newest one.
    for (qsizetype index = found.size() - 1; index >= oldest; --index) {
        const Line& last = found[index].last();
        const Scaled p = scaled(last.box, aspect);
        const double h = std::min(p.height, l.height);
        const bool overlapAcross = std::min(p.maxX, l.maxX) > std::max(p.minX, l.minX);
        // A paragraph in another column is skipped: it shares no width with the line, or its last
        // line's left edge is at least one and a half line heights away.
        if (!overlapAcross || std::abs(p.minX - l.minX) >= 1.5 * h)
            continue;
        // The space between the bottom of the upper line and the top of this one, negative when
        // they overlap.
        const double gap = p.minY - l.maxY;
        const bool continues = gap < 1.2 * h && gap > -0.5 * h &&
                               std::abs(p.height - l.height) < 0.25 * h && !endsSentence(last.text);
        // The first paragraph in the same column decides, even when the answer is no; going
        // further back would jump over the text in between. With both heights 0.04, a gap of 0.03
        // continues the paragraph and one of 0.05 does not, as the bound is 0.048.
        return continues ? std::optional<qsizetype>(index) : std::nullopt;
    }
    return std::nullopt;
}

QString PictureText::joined(const QStringList& lines) {
    QString text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += endsSentence(lines[i - 1]) ? QLatin1Char('\n') : QLatin1Char(' ');
        text += lines[i];
    }
    return text;
}

bool PictureText::endsSentence(const QString& text) {
    // Only the very last character counts, so text ending in a quote or bracket after its full
    // stop is not taken as ended.
    return !text.isEmpty() && terminators().contains(Graphemes::right(text, 1));
}

TextBlock PictureText::blockOf(const QList<Line>& paragraph) {
    QStringList texts;
    // Starts from a real line's box, since an empty rectangle at the origin would stretch the
    // union to the corner.
    QRectF box = paragraph.first().box;
    for (const Line& line : paragraph) {
        texts.append(line.text);
        box = unionOf(box, line.box);
    }
    return {joined(texts), box, int(paragraph.size())};
}

} // namespace quillane
