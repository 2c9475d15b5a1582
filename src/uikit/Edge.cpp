/*
 * Holds the light and dark colour pair of each hairline, built on the first call and returned by
 * reference from then on, so asking on every paint costs nothing.
 */
#include "uikit/Edge.h"

namespace quillane {

namespace {

QColor srgba(double r, double g, double b, double a) {
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

} // namespace

Edge::Shade Edge::shade(const QColor& light, const QColor& dark) {
    // Both colours are turned into RGB, whatever colour model they came in.
    return {light.toRgb(), dark.toRgb()};
}

const Edge::Shade& Edge::top() {
    static const Shade colour = shade(srgba(1, 1, 1, 0.55), srgba(1, 1, 1, 0.2));
    return colour;
}

const Edge::Shade& Edge::bottom() {
    static const Shade colour = shade(srgba(1, 1, 1, 0.12), srgba(1, 1, 1, 0.06));
    return colour;
}

const Edge::Shade& Edge::rim() {
    // The rim darkens what is behind it in the light appearance and lightens it in the dark one.
    static const Shade colour = shade(srgba(0, 0, 0, 0.1), srgba(1, 1, 1, 0.13));
    return colour;
}

const Edge::Shade& Edge::rope() {
    static const Shade colour = shade(srgba(0.55, 0.55, 0.55, 1), srgba(1, 1, 1, 0.32));
    return colour;
}

} // namespace quillane
