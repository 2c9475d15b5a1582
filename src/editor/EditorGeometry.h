#pragma once

#include <QPointF>

namespace quillane {

// The one measure the marks and hit tests share.
class EditorGeometry {
public:
    // Distance from `point` to the segment a–b; a segment whose ends (nearly) coincide is
    // measured as the point a.
    static double distance(QPointF point, QPointF a, QPointF b);
};

} // namespace quillane
