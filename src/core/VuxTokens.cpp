/*
 * Supplies the shared colours, fonts and animation timings, and the spring mathematics behind the
 * tab slide. Constant colours and animations are function-local statics, built on first use and
 * returned by reference, so those references stay valid while the program runs. The spring
 * functions work from their own fields and the time passed in, without stepping, so they can be
 * sampled at any moment in any order.
 */
#include "core/VuxTokens.h"

#include "platform/Appearance.h"

#include <QGuiApplication>
#include <QPointF>
#include <QScreen>
#include <cmath>
#include <numbers>

namespace quillane {

QColor Vux::faded(QColor colour, double opacity) {
    colour.setAlphaF(colour.alphaF() * opacity);
    return colour;
}

QColor Vux::black(double alpha) {
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}

QFont Vux::systemFont(int pixels, QFont::Weight weight) {
    QFont font(QGuiApplication::font().family());
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// Undoes Qt's scaling by logical density: at 96 dpi, 12 points are stored as 9, which Qt renders
// 12 pixels high. Without a usable screen the factor is 1.
void Vux::setPoints(QFont& font, double points) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() : 72.0;
    font.setPointSizeF(points * 72.0 / dpi);
}

namespace {

QColor srgb(double red, double green, double blue) {
    return QColor::fromRgbF(float(red), float(green), float(blue));
}

// The standard ease-out timing curve, control points (0, 0) (0.58, 1).
QEasingCurve easeOut() {
    // The segment takes two control points and an end point; the start at (0, 0) is implied.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace

double Vux::Spring::progress(double seconds) const {
    if (seconds <= 0)
        return 0;
    const double omega = 2 * std::numbers::pi / response;
    const double zeta = dampingFraction;
    const double decay = std::exp(-zeta * omega * seconds);
    // Damping of 1 or more takes the critical form, since the form below divides by `damped`,
    // which is 0 at exactly 1.
    if (zeta >= 1)
        return 1 - decay * (1 + omega * seconds);
    const double damped = omega * std::sqrt(1 - zeta * zeta);
    return 1 - decay * (std::cos(damped * seconds) + zeta * omega / damped * std::sin(damped * seconds));
}

double Vux::Spring::settlingDuration() const {
    const double omega = 2 * std::numbers::pi / response;
    const double zeta = std::min(dampingFraction, 1.0);
    const double envelope = zeta < 1 ? 1 / std::sqrt(1 - zeta * zeta) : 1;
    // Solves for the time at which the decaying envelope reaches 0.001. The slide spring, 0.18 s
    // at damping 0.85, gives about 0.25 s.
    return std::log(1000 * envelope) / (zeta * omega);
}

const QColor& Vux::clayInk() {
    static const QColor color = srgb(0.851, 0.467, 0.341);
    return color;
}

const QColor& Vux::clay() {
    return clayInk();
}

const QColor& Vux::claySoftInk() {
    static const QColor color = srgb(0.914, 0.659, 0.561);
    return color;
}

const QColor& Vux::onClayDark() {
    static const QColor color = srgb(0.102, 0.098, 0.094);
    return color;
}

const QColor& Vux::onClaySmallInk() {
    static const QColor color = srgb(0.106, 0.098, 0.090);
    return color;
}

const QColor& Vux::ground(bool dark) {
    static const QColor darkGround = srgb(0.082, 0.082, 0.082);
    static const QColor lightGround = srgb(0.961, 0.961, 0.953);
    return dark ? darkGround : lightGround;
}

// Reads the appearance at the moment of the call; a kept reference does not follow a later switch.
const QColor& Vux::ground() {
    return ground(Appearance::isDark());
}

const Vux::Eased& Vux::microAnimation() {
    static const Eased animation{easeOut(), 0.07};
    return animation;
}

const Vux::Spring& Vux::slideAnimation() {
    static const Spring animation{0.18, 0.85, 0};
    return animation;
}

} // namespace quillane
