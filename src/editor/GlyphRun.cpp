#include "editor/GlyphRun.h"

#include <QTransform>

namespace quillane {

namespace {
constexpr int referenceSize = 100;
}

GlyphRun::GlyphRun(const QString& text, QFont font, double pixelSize) {
    // Outlines are made at a whole reference size and scaled, so any fractional size is exact
    // whatever the painter's device.
    font.setPixelSize(referenceSize);
    QPainterPath reference;
    reference.addText(0, 0, font, text);
    const double factor = pixelSize / referenceSize;
    path_ = QTransform::fromScale(factor, factor).map(reference);
}

} // namespace quillane
