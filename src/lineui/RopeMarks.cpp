/*
 * Lays out, hit-tests and paints a centred row of round buttons. visibleMarks() decides which
 * marks there are, and an index into that list is what buttonAt() returns and paint() takes as
 * `hovered`, so the list, the count and the centre must be the same for all of them. Painting and
 * hit-testing both start from buttonRects(), which keeps them in step.
 */
#include "lineui/RopeMarks.h"

#include "core/Localization.h"
#include "core/VuxTokens.h"
#include "uikit/Glass.h"
#include "uikit/LinePalette.h"
#include "uikit/Symbol.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>

namespace quillane {

namespace {

constexpr double circleSize = 16;
constexpr double symbolSize = 9;

} // namespace

QList<RopeMark> RopeMarks::visibleMarks(const Line& line) {
    QList<RopeMark> marks;
    // The note mark needs both the line's consent and the notes deck; when it is absent the prop
    // mark moves up to index 0.
    if (line.showsNoteMark() && line.deck() == Line::Deck::notes)
        marks.append(RopeMark::note);
    if (line.showsPropMark())
        marks.append(RopeMark::prop);
    return marks;
}

QRectF RopeMarks::rowRect(QPointF centre, int count) {
    // Two buttons take 2 * 24 + 5 = 53, so around x 100 the row starts at 73.5 and the second
    // button at 102.5. The max keeps an empty row at width 0 instead of -5.
    const double width = count * buttonSize + std::max(0, count - 1) * spacing;
    return {centre.x() - width / 2, centre.y() - buttonSize / 2, width, buttonSize};
}

QList<QRectF> RopeMarks::buttonRects(QPointF centre, int count) {
    const QRectF row = rowRect(centre, count);
    QList<QRectF> rects;
    for (int i = 0; i < count; ++i)
        rects.append(QRectF(row.left() + i * (buttonSize + spacing), row.top(), buttonSize, buttonSize));
    return rects;
}

std::optional<int> RopeMarks::buttonAt(QPointF centre, int count, QPointF point) {
    const QList<QRectF> rects = buttonRects(centre, count);
    for (int i = 0; i < rects.size(); ++i) {
        // The distance test leaves out the corners of the square. Its radius of 12 reaches beyond
        // the painted circle's 8, and as neighbouring centres are 29 apart, no point falls in two
        // buttons.
        if (QLineF(rects[i].center(), point).length() <= buttonSize / 2)
            return i;
    }
    return std::nullopt;
}

QString RopeMarks::help(RopeMark mark, bool propped) {
    if (mark == RopeMark::note)
        return Localization::string(QStringLiteral("New note"));
    return Localization::string(propped ? QStringLiteral("Unlock") : QStringLiteral("Lock"));
}

QString RopeMarks::symbol(RopeMark mark, bool propped) {
    if (mark == RopeMark::note)
        return QStringLiteral("plus");
    return propped ? QStringLiteral("lock.fill") : QStringLiteral("lock.open");
}

QColor RopeMarks::tint(RopeMark mark, bool propped, bool dark) {
    // Only a closed lock takes the accent; the plus keeps the secondary colour whatever `propped`
    // says.
    if (mark == RopeMark::prop && propped)
        return Vux::clay();
    return LinePalette::secondary(dark);
}

void RopeMarks::paint(QPainter& painter, const QList<RopeMark>& marks, QPointF centre, bool propped,
                      std::optional<int> hovered, bool dark) {
    const QList<QRectF> rects = buttonRects(centre, int(marks.size()));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < marks.size(); ++i) {
        const QPointF middle = rects[i].center();
        const QRectF circle(middle.x() - circleSize / 2, middle.y() - circleSize / 2, circleSize, circleSize);
        QPainterPath shape;
        shape.addEllipse(circle);
        painter.fillPath(shape, LinePalette::ultraThinMaterial(dark));
        Glass::strokeRim(painter, shape, circle, dark);
        QColor colour = tint(marks[i], propped, dark);
        // An empty `hovered` differs from every index, so with no button under the pointer all
        // glyphs are dimmed to 85% of their own alpha.
        if (hovered != i)
            colour.setAlphaF(colour.alphaF() * 0.85f);
        const QRectF glyph(middle.x() - symbolSize / 2, middle.y() - symbolSize / 2, symbolSize, symbolSize);
        Symbol::paint(painter, symbol(marks[i], propped), glyph, colour);
    }
    painter.restore();
}

} // namespace quillane
