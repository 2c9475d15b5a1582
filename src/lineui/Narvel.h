#pragma once

#include <QImage>
#include <QPointF>
#include <QSizeF>

class QPainter;

namespace quillane {

// The clip a card hangs by: the wooden clip picture on note cards, a drawn metal clip on
// the others (and on note cards when the picture is missing).
class Narvel {
public:
    explicit Narvel(bool wooden) : wooden_(wooden) {}

    // Drawn size: 11 × 36 for the wooden picture, 9 × 26 for the metal clip.
    QSizeF size() const;
    // Draws the clip with its top centre at the point.
    void paint(QPainter& painter, QPointF topCentre) const;

    // The wooden clip picture "dorrel.png", loaded once; null when missing.
    static const QImage& art();
    static void paintMetalPill(QPainter& painter, QPointF topLeft);

private:
    bool showsArt() const { return wooden_ && !art().isNull(); }

    bool wooden_;
};

} // namespace quillane
