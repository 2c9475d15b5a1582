/*
 * Breaks the text with QTextLayout in the constructor and keeps only the resulting strings, the
 * font and the width, from which the widest line is measured on request.
 */
#include "uikit/ElidedLines.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>

namespace quillane {

ElidedLines::ElidedLines(const QString& text, const QFont& font, double width, int limit, Breaks breaks)
    : font_(font), width_(width) {
    const bool newLines = breaks == Breaks::newLines;
    QString flowing = text;
    // QTextLayout ends a line at U+2028 but not at "\n". The swap is one character for one, so
    // positions stay the same.
    if (newLines)
        flowing.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(flowing, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    const QFontMetricsF metrics(font);
    // A limit of 0 or less gives no lines.
    while (lines_.size() < limit) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The line's length is known only once it has a width.
        line.setLineWidth(width);
        const int start = line.textStart();
        QString shown = flowing.mid(start, line.textLength());
        const bool last = lines_.size() == limit - 1;
        // The last line is given all the text from its start, not just its own part, so that
        // elidedText finds it too wide and adds the ellipsis.
        if (last && start + line.textLength() < flowing.size()) {
            QString rest = flowing.mid(start);
            if (newLines)
                rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            shown = metrics.elidedText(rest, Qt::ElideRight, width);
        }
        // The separator that ended the line is counted in its length and would otherwise be kept.
        if (newLines)
            shown.remove(QChar::LineSeparator);
        lines_.append(shown);
    }
    layout.endLayout();
}

double ElidedLines::widest() const {
    const QFontMetricsF metrics(font_);
    double widest = 0;
    // Spaces at a line's end may hang past the width, so each advance is capped.
    for (const QString& line : lines_)
        widest = std::max(widest, std::min(width_, metrics.horizontalAdvance(line)));
    return widest;
}

} // namespace quillane
