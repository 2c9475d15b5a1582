#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace quillane {

// The small capsule button of the settings window and a few panels, as painting: the button
// widget asks for its size and paints itself through here, animating between looks with
// Vux::microAnimation.
class VuxPillButtonStyle {
public:
    // How the pill is drawn in one state.
    struct Look {
        QColor text;
        QColor fill;
        QColor stroke;
        double scale = 1;
        bool operator==(const Look&) const = default;
        // The look a fraction t of the way from `from` to `to`.
        static Look blended(const Look& from, const Look& to, double t);
    };

    static constexpr double horizontalPadding = 12;
    static constexpr double verticalPadding = 4;
    static constexpr double strokeWidth = 0.5;
    static constexpr double pressedScale = 0.98;

    // System font, 12 pt, medium weight.
    static QFont font();
    // The label's size with the padding around it.
    static QSizeF sizeHint(const QString& label);

    static Look look(bool pressed, bool hovering, bool dark);

    // The capsule filling a rectangle: the pill's shape and its hit area.
    static QPainterPath capsule(const QRectF& rect);

    static void paint(QPainter& painter, const QRectF& rect, const QString& label, bool pressed,
                      bool hovering, bool dark);
    static void paint(QPainter& painter, const QRectF& rect, const QString& label, const Look& look);
};

} // namespace quillane
