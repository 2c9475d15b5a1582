#pragma once

#include <QImage>

namespace quillane {

// A picture as the recognition engines read it: one byte a pixel, what is transparent laid on
// white paper (a dark code or text on a transparent ground would otherwise vanish in black).
class GreyPicture {
public:
    static QImage of(const QImage& picture);
};

} // namespace quillane
