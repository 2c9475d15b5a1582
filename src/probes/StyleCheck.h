#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

namespace quillane {

// The capture self-test's check that the toolbar takes the light and the dark look: in each,
// the capsule's body is mostly of its own lightness with some ink of the other.
class StyleCheck {
public:
    static QString styleLine();
    // The item of one look: samples every 2 pt inside `capsule` (y-up surface points) of a
    // drawn surface and judges the shares of light and dark pixels.
    static QString lookItem(const QString& name, bool darkWanted, const QImage& picture,
                            const QRectF& capsule);
};

} // namespace quillane
