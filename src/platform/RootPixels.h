#pragma once

#include <QImage>
#include <QRect>
#include <optional>

namespace quillane {

// Reads pixels off the X root window through shared memory: the server writes them straight
// into a segment the picture then lives in, where a plain read copies them through the
// connection twice. Main thread only.
class RootPixels {
public:
    // The root window's pixels in `pixels` (device pixels of the root window), as RGB32 at a
    // pixel ratio of 1. Nothing when the rectangle does not lie wholly on the root window, or
    // the server shares no memory with this program (a remote display, an unusual visual):
    // the caller then reads the slow way. `alsoOnServer` keeps a copy on the server too, for as
    // long as the picture lives (ServerPixmaps).
    static std::optional<QImage> read(const QRect& pixels, bool alsoOnServer = false);

    // The segment of the last picture let go is kept for a read of the same size, for 30 s;
    // this lets it go now.
    static void releaseSpare();
};

} // namespace quillane
