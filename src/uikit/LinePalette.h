#pragma once

#include <QColor>

namespace quillane {

// The label colours and the frosted fills of the line, per appearance. X11 cannot blur
// what lies behind a window, so the frosted materials are translucent fills.
class LinePalette {
public:
    static QColor primary(bool dark);
    static QColor secondary(bool dark);
    // The thin frost behind cards, badges and rope buttons.
    static QColor ultraThinMaterial(bool dark);
    // The denser frost behind the hint.
    static QColor regularMaterial(bool dark);
};

} // namespace quillane
