#include "editor/ColourTagMark.h"

#include "editor/ColourSampler.h"
#include "editor/GlyphRun.h"
#include "editor/PictureSpace.h"
#include "core/VuxTokens.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

QColor white(double alpha) {
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

void strokeTwice(QPainter& painter, const QPainterPath& path, const QPen& under, const QPen& over) {
    painter.strokePath(path, under);
    painter.strokePath(path, over);
}

} // namespace

ColourTagMark::ColourTagMark(QPointF anchor, const QColor& colour, QSizeF imageSize, const ToolStyle& style,
                             std::optional<double> unit)
    : EditorMark(style), anchor(anchor), colour(colour), hex(ColourSampler::hex(colour)) {
    if (unit)
        this->unit = *unit;
    else if (imageSize.width() < 1 || imageSize.height() < 1)
        this->unit = 1;
    else
        this->unit = std::max(1.0, std::max(imageSize.width(), imageSize.height()) / 1000);
    const double s = tagScale();
    labelOrigin = QPointF(std::min(std::max(imageSize.width() - 148 * s, 0.0), std::max(anchor.x() + 18 * s, 0.0)),
                          std::min(std::max(imageSize.height() - 44 * s, 0.0), std::max(anchor.y() + 18 * s, 0.0)));
}

double ColourTagMark::tagScale() const {
    const double size = std::isnan(style.width) ? 0.5 : std::clamp(style.width, 0.5, 2.5);
    return unit * size;
}

QRectF ColourTagMark::pill() const {
    const double s = tagScale();
    return QRectF(labelOrigin, QSizeF(148 * s, 44 * s));
}

QRectF ColourTagMark::bounds() const {
    const double s = tagScale();
    return pill().united(QRectF(anchor.x() - 6 * s, anchor.y() - 6 * s, 12 * s, 12 * s));
}

void ColourTagMark::draw(QPainter& painter) const {
    const double s = tagScale();
    const QRectF box = pill();
    painter.save();
    prepare(painter);

    QPainterPath leader(box.topLeft() + QPointF(6 * s, 6 * s));
    leader.lineTo(anchor);
    QPen leaderUnder(white(0.9), 3 * s);
    leaderUnder.setCapStyle(Qt::RoundCap);
    QPen leaderOver(Vux::black(0.75), 1.2 * s);
    leaderOver.setCapStyle(Qt::RoundCap);
    strokeTwice(painter, leader, leaderUnder, leaderOver);

    QPainterPath ring;
    ring.addEllipse(anchor, 5 * s, 5 * s);
    strokeTwice(painter, ring, QPen(Qt::white, 2 * s), QPen(Vux::black(0.8), s));

    QPainterPath body;
    body.addRoundedRect(box, 10 * s, 10 * s);
    painter.fillPath(body, Vux::black(0.82));

    const QRectF swatch(box.left() + 9 * s, box.center().y() - 13 * s, 26 * s, 26 * s);
    QPainterPath swatchPath;
    swatchPath.addRoundedRect(swatch, 5 * s, 5 * s);
    painter.fillPath(swatchPath, colour.isValid() ? colour.toRgb() : QColor(Qt::black));
    painter.strokePath(swatchPath, QPen(white(0.85), s));

    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setWeight(QFont::DemiBold);
    const GlyphRun text(hex, font, 16 * s);
    PictureSpace::uprightAt(painter, QPointF(swatch.right() + 10 * s, box.center().y()));
    painter.fillPath(text.path().translated(-text.bounds().left(), -text.bounds().center().y()), Qt::white);
    painter.restore();
}

bool ColourTagMark::hitTest(QPointF point, double slack) const {
    if (pill().adjusted(-slack, -slack, slack, slack).contains(point))
        return true;
    return std::hypot(point.x() - anchor.x(), point.y() - anchor.y()) <= 5 * tagScale() + slack;
}

void ColourTagMark::translated(QPointF offset) {
    anchor += offset;
    labelOrigin += offset;
}

MarkPtr ColourTagMark::clone() const {
    return std::shared_ptr<ColourTagMark>(new ColourTagMark(*this));
}

void ColourTagMark::resample(const QImage& image) {
    if (image.isNull())
        return;
    const QPointF held(std::clamp(anchor.x(), 0.0, double(image.width() - 1)),
                       std::clamp(anchor.y(), 0.0, double(image.height() - 1)));
    const auto sample = ColourSampler::neighbourhood(image, held, 0);
    if (!sample)
        return;
    colour = sample->centreColour;
    hex = ColourSampler::hex(colour);
}

} // namespace quillane
