#pragma once

#include <QColor>

namespace quillane {

// The hairline colours of card rims, rope buttons, glass backdrops and the rope, each with
// a value for the light and one for the dark desktop appearance.
class Edge {
public:
    // A colour that follows the appearance; sRGB components in 0…1.
    struct Shade {
        QColor light;
        QColor dark;
        const QColor& in(bool dark) const { return dark ? this->dark : light; }
    };

    static Shade shade(const QColor& light, const QColor& dark);

    static const Shade& top();
    static const Shade& bottom();
    static const Shade& rim();
    static const Shade& rope();
};

} // namespace quillane
