#include "editor/CropFrame.h"

#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

QRectF withinPicture(const QRectF& frame, QSizeF picture) {
    return frame.intersected(QRectF(QPointF(0, 0), picture));
}

bool hasRatio(std::optional<double> ratio) {
    return ratio && *ratio > 0;
}

} // namespace

QRectF CropFrame::box(QPointF from, QPointF to, std::optional<double> ratio, QSizeF picture) {
    const double width = std::abs(to.x() - from.x());
    const double height = hasRatio(ratio) ? width / *ratio : std::abs(to.y() - from.y());
    const double x = to.x() < from.x() ? from.x() - width : from.x();
    const double y = to.y() < from.y() ? from.y() - height : from.y();
    return withinPicture(QRectF(x, y, width, height), picture);
}

QRectF CropFrame::afterGrab(const Grab& grab, QPointF to, std::optional<double> ratio, QSizeF picture) {
    const QRectF& f = grab.frame;
    QPointF d = to - grab.press;
    if (!grab.grip) {
        d.setX(std::clamp(d.x(), -f.left(), picture.width() - (f.left() + f.width())));
        d.setY(std::clamp(d.y(), -f.top(), picture.height() - (f.top() + f.height())));
        return f.translated(d);
    }
    double x = f.left(), y = f.top(), width = f.width(), height = f.height();
    const int grip = *grab.grip;
    const bool left = grip == 0 || grip == 3 || grip == 5;
    const bool right = grip == 2 || grip == 4 || grip == 7;
    const bool bottom = grip == 0 || grip == 1 || grip == 2;
    const bool top = grip == 5 || grip == 6 || grip == 7;
    if (left) {
        x += d.x();
        width -= d.x();
    }
    if (right)
        width += d.x();
    if (bottom) {
        y += d.y();
        height -= d.y();
    }
    if (top)
        height += d.y();
    if (width < smallest || height < smallest)
        return f;
    if (hasRatio(ratio) && isCorner(grip)) {
        height = width / *ratio;
        y = bottom ? f.top() + f.height() - height : f.top();
    }
    return withinPicture(QRectF(x, y, width, height), picture);
}

QRectF CropFrame::reshaped(const QRectF& frame, double ratio, QSizeF picture) {
    const double height = frame.width() / ratio;
    const double topEdge = frame.top() + frame.height();
    return withinPicture(QRectF(frame.left(), topEdge - height, frame.width(), height), picture);
}

QList<QRectF> CropFrame::grips(const QRectF& view) {
    const double cx = view.center().x(), cy = view.center().y();
    // y down: the picture's bottom edge is the view rectangle's bottom.
    const QPointF centres[8] = {{view.left(), view.bottom()}, {cx, view.bottom()}, {view.right(), view.bottom()},
                                {view.left(), cy},            {view.right(), cy},  {view.left(), view.top()},
                                {cx, view.top()},             {view.right(), view.top()}};
    QList<QRectF> squares;
    for (const QPointF& c : centres)
        squares.append(QRectF(c.x() - 4.5, c.y() - 4.5, 9, 9));
    return squares;
}

bool CropFrame::isCorner(int grip) {
    return grip == 0 || grip == 2 || grip == 5 || grip == 7;
}

} // namespace quillane
