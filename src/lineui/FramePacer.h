#pragma once

namespace quillane {

// Frames at the display's own rate on a timer that counts whole milliseconds: each frame is
// due a whole number of periods after the first, and the timer waits from now to that moment,
// so that sixty frames take a second rather than the 62.5 of a 16 ms timer.
class FramePacer {
public:
    explicit FramePacer(double periodMs = 1000.0 / 60) : periodMs_(periodMs) {}

    double periodMs() const { return periodMs_; }
    void setPeriod(double periodMs);

    // A motion starts at `nowMs`: how long to wait for its first frame.
    int start(double nowMs);
    // A frame was drawn at `nowMs`: how long to wait for the frame `periods` periods after it.
    // Frames missed while the program was busy are not made up.
    int next(double nowMs, int periods);

private:
    int waitFrom(double nowMs) const;

    double periodMs_;
    double dueMs_ = 0;
};

} // namespace quillane
