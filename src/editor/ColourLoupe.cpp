#include "editor/ColourLoupe.h"
#include "core/VuxTokens.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QRadialGradient>
#include <algorithm>

namespace quillane {

namespace {

constexpr double cells = 11;
constexpr double capsuleWidth = 76;
constexpr double capsuleHeight = 18;
constexpr double capsuleGap = 6;

// A soft shadow of the circle: offset 3 pt down, blurred over about 8 pt.
void paintShadow(QPainter& painter, const QRectF& circle) {
    const QPointF centre = circle.center() + QPointF(0, 3);
    const double radius = circle.width() / 2 + 8;
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, Vux::black(0.25));
    gradient.setColorAt((circle.width() / 2 - 8) / radius, Vux::black(0.25));
    gradient.setColorAt(1, Vux::black(0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, radius, radius);
}

void paintGrid(QPainter& painter, const QRectF& square) {
    const double cell = ColourLoupe::diameter / cells;
    QPainterPath grid;
    for (int k = 1; k <= 10; ++k) {
        grid.moveTo(square.left() + k * cell, square.top());
        grid.lineTo(square.left() + k * cell, square.bottom());
        grid.moveTo(square.left(), square.top() + k * cell);
        grid.lineTo(square.right(), square.top() + k * cell);
    }
    painter.strokePath(grid, QPen(Vux::black(0.12), 0.5));

    const QRectF mark(square.center().x() - cell / 2, square.center().y() - cell / 2, cell, cell);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Vux::black(0.7), 1));
    painter.drawRect(mark);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(mark.adjusted(1, 1, -1, -1));
}

void paintLabel(QPainter& painter, const QString& text, const QRectF& square) {
    const QRectF capsule(square.center().x() - capsuleWidth / 2, square.bottom() + capsuleGap, capsuleWidth,
                         capsuleHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Vux::black(0.82));
    painter.drawRoundedRect(capsule, capsuleHeight / 2, capsuleHeight / 2);

    QFont font = QGuiApplication::font();
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(capsule, Qt::AlignCenter | Qt::TextDontClip, text);
}

} // namespace

QPointF ColourLoupe::centre(QPointF pointer, const QRectF& bounds) {
    const double right = bounds.width() - 60;
    const double x = right >= 60 ? std::min(right, std::max(60.0, pointer.x() + 66)) : (right + 60) / 2;
    // In y-up terms the centre sits between 84 pt from the bottom and 60 pt from the top.
    const double lowest = bounds.height() - 84;
    const double y = lowest >= 60 ? std::max(60.0, std::min(lowest, pointer.y() - 66)) : (lowest + 60) / 2;
    return {x, y};
}

QRectF ColourLoupe::area(QPointF centre) {
    return {centre.x() - 60, centre.y() - 60, 120, 154};
}

void ColourLoupe::draw(QPainter& painter, const ColourSampler::Neighbourhood& neighbourhood, QPointF centre) {
    const QRectF square(centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    paintShadow(painter, square);
    painter.setBrush(QGuiApplication::palette().color(QPalette::Window));
    painter.drawEllipse(square);

    painter.save();
    QPainterPath circle;
    circle.addEllipse(square);
    painter.setClipPath(circle);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(square, neighbourhood.patch);
    paintGrid(painter, square);
    painter.restore();

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawEllipse(square);
    painter.setPen(QPen(Vux::black(0.25), 0.5));
    painter.drawEllipse(square);

    paintLabel(painter, ColourSampler::hex(neighbourhood.centreColour), square);
    painter.restore();
}

} // namespace quillane
