/*
 * Finds a font size and a box for the text, then paints it by that plan. Measuring and painting
 * share fontAt and layOut, and both use the box width less 4, so the lines painted break where the
 * measured ones did. A plan therefore holds only for the text and device it was made with. What
 * still does not fit at the smallest size is cut with an ellipsis while drawing.
 */
#include "translation/TextFit.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace quillane {

namespace {

constexpr double shrink = 0.92;

QTextOption wrapping() {
    QTextOption option;
    // At word boundaries, unless a word is wider than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// Lays the text out in lines of `width`, one below the other with their leading.
void layOut(QTextLayout& layout, double width) {
    layout.setTextOption(wrapping());
    layout.setCacheEnabled(true);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}

} // namespace

// The device is kept as a plain pointer and not owned, so it must outlive this object.
TextFit::TextFit(const QPaintDevice* device, const QString& text) : device_(device), text_(text) {}

QFont TextFit::fontAt(double size) {
    QFont font = QGuiApplication::font();
    font.setWeight(QFont::Medium);
    font.setPointSizeF(size);
    return font;
}

double TextFit::width(double size) const {
    return QFontMetricsF(fontAt(size), device_).horizontalAdvance(text_);
}

double TextFit::lineHeight(double size) const {
    return QFontMetricsF(fontAt(size), device_).height();
}

double TextFit::wrappedHeight(double size, double width) const {
    QTextLayout layout(text_, fontAt(size), const_cast<QPaintDevice*>(device_));
    layOut(layout, std::max(0.0, width));
    return layout.boundingRect().height();
}

TextFit::Plan TextFit::plan(const QRectF& rect, int lineCount, int roomUp, int roomDown) const {
    const double w = rect.width(), h0 = rect.height();
    const double line = h0 / std::max(lineCount, 1);
    const double s0 = std::max(0.8 * line, 9.0);
    const double minSize = std::max(0.5 * line, 7.0);
    const double floor = std::max(0.85 * s0, minSize);

    if (lineCount == 1) {
        double s = s0;
        // The size is tested before each step, so the last step may land a little under the bound:
        // 20 with a floor of 17 goes to 18.4 and then 16.9.
        while (s > floor && width(s) > w - 4)
            s *= shrink;
        if (width(s) <= w - 4)
            return {rect, s, true, lineHeight(s)};
    }

    // Growth is capped at two original lines. A block 20 high with one line, 10 rows free above
    // and 15 below, has 20 + 25 = 45 available.
    const double available = h0 + std::max(0.0, std::min(2 * line, double(roomUp + roomDown)));
    auto needed = [&](double s) { return 0.2 * s + wrappedHeight(s, w - 4); };
    double s = s0;
    while (s > minSize && needed(s) > available)
        s *= shrink;
    const double height = std::min(available, std::max(h0, needed(s)));
    const double extra = height - h0;
    // With 12 extra rows wanted and 15 free below, all 12 go down; with 25 wanted, 15 go down and
    // 10 up.
    const double downUse = std::min(double(roomDown), extra);
    const double upUse = std::min(extra - downUse, double(roomUp));
    return {QRectF(rect.left(), rect.top() - upUse, w, h0 + downUse + upUse), s, false, needed(s)};
}

void TextFit::draw(QPainter& painter, const Plan& plan, const QColor& ink) const {
    const QFont font = fontAt(plan.size);
    painter.setFont(font);
    painter.setPen(ink);
    const QFontMetricsF metrics(font, device_);
    if (plan.single) {
        // drawText takes the baseline, so the ascent is added to the top of the centred line.
        const double top = plan.box.center().y() - metrics.height() * 0.5;
        painter.drawText(QPointF(plan.box.left() + 2, top + metrics.ascent()), text_);
        return;
    }
    // Text shorter than the box is centred in it; text that needs more starts at the top. The
    // extra pixel in the area's height keeps rounding from dropping the last line.
    const double hh = std::min(plan.box.height(), plan.needed);
    const double pad = std::max(0.0, (plan.box.height() - hh) * 0.5);
    const QRectF area(plan.box.left() + 2, plan.box.top() + pad, plan.box.width() - 4, hh + 1);

    QTextLayout layout(text_, font, const_cast<QPaintDevice*>(device_));
    layOut(layout, area.width());
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // A line whose successor would not fit takes the whole rest of the text, elided. With an
        // area 41 high and four lines of 20, the first is drawn as laid out and the second ends in
        // the ellipsis. The first line is painted even when it is too tall itself.
        const bool nextFits = i + 1 < layout.lineCount() &&
                              layout.lineAt(i + 1).rect().bottom() <= area.height();
        const bool last = i + 1 == layout.lineCount();
        if (line.rect().bottom() > area.height() && i > 0)
            break;
        const QPointF origin = area.topLeft() + line.position();
        if (last || nextFits) {
            line.draw(&painter, area.topLeft());
            continue;
        }
        // The last line that fits ends the text with an ellipsis.
        const QString rest = text_.mid(line.textStart()).simplified();
        painter.drawText(QPointF(origin.x(), origin.y() + line.ascent()),
                         metrics.elidedText(rest, Qt::ElideRight, area.width()));
        break;
    }
}

} // namespace quillane
