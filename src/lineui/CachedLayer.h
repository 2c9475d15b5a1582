#pragma once

#include <QImage>
#include <QRectF>
#include <functional>

class QPainter;

namespace quillane {

// A picture drawn once and kept: what a card shows changes seldom, while it is moved and
// turned at the screen's frame rate. Drawn again only when forgotten, or when the
// appearance, the screen's pixel ratio or the area it covers changes.
class CachedLayer {
public:
    // Draws the layer's content in the coordinates of `bounds`.
    using Painter = std::function<void(QPainter& painter, bool dark)>;

    // The picture of `bounds` (same coordinates) at that pixel ratio, made now if needed.
    const QImage& image(const QRectF& bounds, bool dark, double pixelRatio, const Painter& paint);
    void forget() { image_ = QImage(); }
    bool isEmpty() const { return image_.isNull(); }

private:
    QImage image_;
    QRectF bounds_;
    bool dark_ = false;
};

} // namespace quillane
