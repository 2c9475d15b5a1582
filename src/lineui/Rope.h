#pragma once

#include <QImage>
#include <QPainterPath>

class QPainter;

namespace quillane {

// The rope across the whole width of the line, fading out at both ends. It is drawn once
// per width and appearance and kept as an image.
class Rope {
public:
    explicit Rope(double width) : width_(width) {}

    // From 20 beyond the left edge to 20 beyond the right one, sagging in the middle.
    QPainterPath path() const;
    void paint(QPainter& painter, bool dark) const;

private:
    QImage render(bool dark, double scale) const;

    double width_;
};

} // namespace quillane
