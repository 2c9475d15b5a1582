#pragma once

#include <QColor>
#include <QImage>

namespace quillane {

// The editor's colours, which the capture overlay's bar shares. Each follows the light or
// dark appearance the caller names.
class EditorInk {
public:
    // Everything picked: chips, their fill, the picked colour ring.
    static QColor clay();
    // The desktop's text colour, and its quieter form.
    static QColor label(bool dark);
    static QColor secondaryLabel(bool dark);
    // The label colour with `alpha` for its own.
    static QColor label(bool dark, double alpha);
    // The border of a floating island.
    static QColor ring(bool dark);
    // The background of a floating island.
    static QColor floating(bool dark);
    // The background of a flat tray island.
    static QColor tray(bool dark);
    // "Aa" in the application font at `pointSize`, medium weight, black, centred in a 24 × 18 pt
    // transparent picture at `devicePixelRatio`: the text tool's icon, to be tinted.
    static QImage textGlyph(double pointSize, double devicePixelRatio = 1);
};

} // namespace quillane
