/*
 * Keeps an ideal due time and turns it into whole-millisecond waits, so that rounding never
 * accumulates.
 */
#include "lineui/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace quillane {

void FramePacer::setPeriod(double periodMs) {
    periodMs_ = std::max(periodMs, 1.0);
}

int FramePacer::start(double nowMs) {
    dueMs_ = nowMs + periodMs_;
    return waitFrom(nowMs);
}

int FramePacer::next(double nowMs, int periods) {
    const double step = std::max(periods, 1) * periodMs_;
    dueMs_ += step;
    // An exact multiple still moves past now: step 10, due 100, now 120 gives 130.
    if (dueMs_ < nowMs)
        dueMs_ += std::ceil((nowMs - dueMs_) / step + 1e-9) * step;
    return waitFrom(nowMs);
}

int FramePacer::waitFrom(double nowMs) const {
    return std::max(1, int(std::lround(dueMs_ - nowMs)));
}

} // namespace quillane
