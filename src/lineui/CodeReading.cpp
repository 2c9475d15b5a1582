/*
 * Paints a symbol, a few lines of monospaced text and a one-line hint on a tinted strip. show
 * stores the text and the link flag; the wrapped lines are not cached but worked out again for
 * each layout or paint. linesFor does the wrapping for both heightForWidth and paintEvent, so the
 * height asked for matches the lines drawn as long as the width and fonts are the same.
 */
#include "lineui/CodeReading.h"

#include "core/VuxTokens.h"

#include "core/Localization.h"
#include "uikit/LinePalette.h"
#include "uikit/Symbol.h"
#include "lineui/ZoomWindow.h"
#include "platform/Appearance.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace quillane {

namespace {

constexpr int sidePadding = 16;
constexpr int endPadding = 10;
constexpr int symbolSize = 15;
constexpr int symbolGap = 10;
constexpr int textGap = 4;

// The given alpha multiplies the palette colour's own, so a colour at 0.8 asked for at 0.5 comes
// out at 0.4.
QColor primaryAt(qreal alpha) {
    QColor colour = LinePalette::primary(Appearance::isDark());
    colour.setAlphaF(colour.alphaF() * alpha);
    return colour;
}

} // namespace

CodeReading::CodeReading() {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ZoomWindow::setMovesWindow(this, true);
}

void CodeReading::show(const QString& text, bool isLink) {
    text_ = text;
    isLink_ = isLink;
    // A new text can wrap to another number of lines, so the layout has to ask for the height
    // again. update repaints even when the size stays the same.
    updateGeometry();
    update();
}

QString CodeReading::hint() const {
    return Localization::string(isLink_ ? QStringLiteral("Right-click the card to open the link")
                                        : QStringLiteral("Right-click the card to copy the contents"));
}

QFont CodeReading::contentsFont() const {
    QFont face = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    Vux::setPoints(face, 12.5);
    return face;
}

QFont CodeReading::hintFont() const {
    QFont face = font();
    Vux::setPoints(face, 10.5);
    return face;
}

// Both side paddings and the symbol column come off first: 280 leaves 280 - 32 - 15 - 10 = 223.
// The floor of 1 keeps the line width positive in a very narrow strip.
int CodeReading::textWidth(int width) const { return std::max(1, width - 2 * sidePadding - symbolSize - symbolGap); }

QStringList CodeReading::linesFor(int width) const {
    const QFont face = contentsFont();
    const QFontMetricsF metrics(face);
    QStringList lines;
    const QStringList paragraphs = text_.split(QLatin1Char('\n'));
    // Both loops go on until one line more than maxLines is gathered. That fifth line is never
    // drawn; it proves that text is left over, and stopping there spares laying out the rest of a
    // long text.
    for (qsizetype p = 0; p < paragraphs.size() && lines.size() <= maxLines; ++p) {
        QTextLayout layout(paragraphs[p], face);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid() && lines.size() <= maxLines;
             line = layout.createLine()) {
            line.setLineWidth(textWidth(width));
            lines.append(paragraphs[p].mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    if (lines.size() > maxLines) {
        lines.resize(maxLines);
        // More follows: the fourth line ends in an ellipsis, shortened until it fits.
        QString last = lines.last();
        const QString ellipsis(QChar(0x2026));
        // An emptied line ends the loop, so a width too small for any text leaves the ellipsis
        // alone.
        while (!last.isEmpty() && metrics.horizontalAdvance(last + ellipsis) > textWidth(width))
            last.chop(1);
        lines.last() = last + ellipsis;
    }
    return lines;
}

QStringList CodeReading::drawnLines() const { return linesFor(width()); }

int CodeReading::heightForWidth(int width) const {
    // At least one line is reserved. With n lines the sum is 20 + n line spacings + 4 + one hint
    // spacing, rounded up so that no fraction is cut off; paintEvent steps down by the same
    // amounts.
    const qreal contents = QFontMetricsF(contentsFont()).lineSpacing() * std::max<qsizetype>(1, linesFor(width).size());
    const qreal hint = QFontMetricsF(hintFont()).lineSpacing();
    return int(std::ceil(2 * endPadding + contents + textGap + hint));
}

QSize CodeReading::sizeHint() const { return {280, heightForWidth(280)}; }

void CodeReading::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), primaryAt(0.055));
    painter.fillRect(QRectF(0, 0, width(), 1), primaryAt(0.1));
    const bool dark = Appearance::isDark();
    Symbol::paint(painter, QStringLiteral("qrcode"), QRectF(sidePadding, endPadding + 1, symbolSize, symbolSize),
                  LinePalette::secondary(dark));
    const qreal left = sidePadding + symbolSize + symbolGap;
    qreal y = endPadding;
    painter.setFont(contentsFont());
    painter.setPen(LinePalette::primary(dark));
    const QFontMetricsF contents(contentsFont());
    for (const QString& line : drawnLines()) {
        // drawText wants the baseline while y is the top of the line, hence the ascent.
        painter.drawText(QPointF(left, y + contents.ascent()), line);
        y += contents.lineSpacing();
    }
    y += textGap;
    painter.setFont(hintFont());
    painter.setPen(primaryAt(0.3));
    const QFontMetricsF hints(hintFont());
    painter.drawText(QPointF(left, y + hints.ascent()),
                     hints.elidedText(hint(), Qt::ElideRight, textWidth(width())));
}

} // namespace quillane
