#pragma once

namespace quillane {

// Qt's raster painter hands every fill of more than about a hundred lines to the global
// thread pool, as many threads as the machine has cores, and waits for them. For the line's
// small cards, redrawn at the screen's frame rate, waking those threads costs more than the
// drawing itself: the pool is kept to one thread.
class PaintThreads {
public:
    static void keepToOne();
};

} // namespace quillane
