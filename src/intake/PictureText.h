#pragma once

#include "core/TextBlock.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace quillane {

// The words of a picture, read on the device: the plain text a picture card is searched by,
// and the paragraphs with their boxes that an in-place translation lays over the picture.
// Stateless; every operation may run on any thread.
class PictureText {
public:
    // One recognised line: its text, trimmed and never empty, and its box in normalised
    // picture coordinates (origin bottom-left, y upwards, as TextBlock's).
    struct Line {
        QString text;
        QRectF box;
        bool operator==(const Line&) const = default;
    };

    static constexpr int longestSide = 1600;
    static constexpr int textLimit = 4000; // characters of plain text kept

    // "zh-Hans", "zh-Hant", "en-US": those the engine has, in that order; ["en-US"] when it
    // has none of them. Worked out once.
    static const QStringList& languages();
    // The eleven characters that end a sentence.
    static const QSet<QString>& terminators();

    // The plain text of a picture file: its lines joined by line feeds, at most 4000
    // characters; empty when nothing is read or the file cannot be read.
    static QString recognize(const QUrl& picture);
    // The same, but none when the engine could not read at all (its models missing, its
    // reader not started or stopped): the picture is not known to hold no text.
    static std::optional<QString> recognizeWhenReadable(const QUrl& picture);
    static QString recognize(const QImage& image);
    // The paragraphs of a picture; empty when nothing is read.
    static QList<TextBlock> blocks(const QImage& image);

    // The image itself when its longest side is within `limit`, otherwise a copy shrunk to it.
    static QImage fitted(const QImage& image, int limit);
    static QList<Line> observations(const QImage& image);

    // Fragments that sit side by side on one printed line, joined into one line, in
    // top-to-bottom and left-to-right order. `aspect` is the picture's width over its height.
    static QList<Line> joinNeighbours(QList<Line> lines, double aspect);
    // The lines grouped into paragraphs, each looking back over the six latest paragraphs.
    static QList<TextBlock> paragraphs(const QList<Line>& lines, double aspect);
    // Which of the paragraphs found so far the line continues, if any.
    static std::optional<qsizetype> paragraph(const QList<QList<Line>>& found, const Line& line,
                                              double aspect);
    // The lines of a paragraph: a line feed after a line that ends a sentence, else a space.
    static QString joined(const QStringList& lines);
    static bool endsSentence(const QString& text);

private:
    static std::optional<QList<Line>> read(const QImage& image, const QString& failurePrefix);
    static QString joined(const QList<Line>& lines);
    static bool areNeighbours(const Line& left, const Line& right, double aspect);
    static TextBlock blockOf(const QList<Line>& paragraph);
};

} // namespace quillane
