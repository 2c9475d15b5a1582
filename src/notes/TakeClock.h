#pragma once

#include <QElapsedTimer>

namespace quillane {

// The time a take has been recording: runs from start, stands still while paused.
class TakeClock {
public:
    void start();
    void pause();
    void resume();
    double seconds() const;
    // The samples at 44,100 Hz that fit into `seconds()`.
    qint64 frames() const;

private:
    QElapsedTimer running_;
    qint64 banked_ = 0; // nanoseconds recorded before the last pause
    bool paused_ = false;
};

} // namespace quillane
