#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace quillane {

// A text broken into at most `limit` lines of a width in a font: at word boundaries, inside
// a word only where it is wider than the line. When text is left over, the last line shows
// the rest of the text cut short with an ellipsis.
class ElidedLines {
public:
    // What a line break in the text does.
    enum class Breaks {
        // Nothing of its own: the text is laid out as it is, and only a line separator
        // (U+2028) ends a line early.
        asText,
        // "\n" and U+2028 end a line and are left out of the lines; in the rest put on the
        // last line they are spaces.
        newLines,
    };

    ElidedLines(const QString& text, const QFont& font, double width, int limit, Breaks breaks = Breaks::asText);

    const QStringList& lines() const { return lines_; }

    // The advance of the widest line, at most the width.
    double widest() const;

private:
    QFont font_;
    double width_;
    QStringList lines_;
};

} // namespace quillane
