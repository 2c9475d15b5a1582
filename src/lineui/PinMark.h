#pragma once

#include <QImage>
#include <QPointF>
#include <QSizeF>

class QPainter;

namespace quillane {

// The pin that holds a pinned card in place of its clip: the picture "Pushpin.png", or the
// pin symbol in the clay accent when the picture is missing.
class PinMark {
public:
    explicit PinMark(bool onNote) : onNote_(onNote) {}

    // 20 wide; 36 high on a note card, 26 on any other.
    QSizeF size() const { return {20, onNote_ ? 36.0 : 26.0}; }
    void paint(QPainter& painter, QPointF topCentre) const;

    static const QImage& art();

private:
    bool onNote_;
};

} // namespace quillane
