/*
 * Finds the nearest point of a segment by projection, then measures to it.
 */
#include "editor/EditorGeometry.h"

#include <algorithm>
#include <cmath>

namespace quillane {

double EditorGeometry::distance(QPointF point, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double lengthSquared = d.x() * d.x() + d.y() * d.y();
    QPointF nearest = a;
    if (lengthSquared > 0.0001) {
        const QPointF p = point - a;
        // With a (0, 0), b (10, 0) and point (13, 4), t is 1.3, held to 1, so the distance is 5.
        const double t = std::clamp((p.x() * d.x() + p.y() * d.y()) / lengthSquared, 0.0, 1.0);
        nearest = a + t * d;
    }
    return std::hypot(point.x() - nearest.x(), point.y() - nearest.y());
}

} // namespace quillane
