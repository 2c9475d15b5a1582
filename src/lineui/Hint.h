#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace quillane {

// The line of text under the rope while the deck that shows has no cards.
class Hint {
public:
    static QString text(bool isNotes);
    // The capsule, centred on the point.
    static QRectF rect(QPointF centre, bool isNotes);
    static void paint(QPainter& painter, QPointF centre, bool isNotes, bool dark);
};

} // namespace quillane
