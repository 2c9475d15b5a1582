#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

namespace quillane {

// The capture self-test's check of the result card: where it lies over the selection, how
// wide it may be, that it carries visible text, that long text and two blocks make it
// taller, and that the ground around a translation card stays flat.
class CardChecks {
public:
    static QString cardLine();
    // Dark samples (luminance under 0.7) every 1 pt inside a y-up surface rectangle of a
    // drawn surface.
    static int ink(const QImage& picture, const QRectF& rect);
};

} // namespace quillane
