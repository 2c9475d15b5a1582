/*
 * Queues samples and releases them against a running total, so released_ plus waiting() is all the
 * audio kept so far.
 */
#include "notes/TakePacer.h"

#include <algorithm>

namespace quillane {

void TakePacer::add(const float* samples, qsizetype count, std::optional<qint64> ceiling) {
    // With a ceiling of 1000, 700 released and 200 waiting, 100 more fit; no room left keeps none.
    if (ceiling)
        count = std::clamp<qint64>(*ceiling - released_ - waiting(), 0, count);
    waiting_.insert(waiting_.end(), samples, samples + count);
}

std::vector<float> TakePacer::release(qint64 due) {
    const qint64 count = std::clamp<qint64>(due - released_, 0, waiting());
    std::vector<float> out(waiting_.begin(), waiting_.begin() + count);
    waiting_.erase(waiting_.begin(), waiting_.begin() + count);
    released_ += count;
    return out;
}

void TakePacer::clear() {
    waiting_.clear();
    released_ = 0;
}

} // namespace quillane
