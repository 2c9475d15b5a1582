/*
 * Sums finished stretches in banked_ and adds the running one only while not paused.
 */
#include "notes/TakeClock.h"

#include "platform/AudioFiles.h"

namespace quillane {

void TakeClock::start() {
    banked_ = 0;
    paused_ = false;
    running_.start();
}

void TakeClock::pause() {
    // A second pause would bank the same stretch again.
    if (paused_ || !running_.isValid())
        return;
    banked_ += running_.nsecsElapsed();
    paused_ = true;
}

void TakeClock::resume() {
    if (!paused_)
        return;
    paused_ = false;
    // Restarting keeps the paused time out of the sum.
    running_.start();
}

double TakeClock::seconds() const {
    if (!running_.isValid())
        return 0;
    return double(banked_ + (paused_ ? 0 : running_.nsecsElapsed())) / 1e9;
}

qint64 TakeClock::frames() const { return qint64(seconds() * AudioFiles::rate); }

} // namespace quillane
