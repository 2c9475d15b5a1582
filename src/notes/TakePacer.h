#pragma once

#include <QtGlobal>
#include <deque>
#include <optional>
#include <vector>

namespace quillane {

// Keeps a take's audio in step with its clock. A source may hand its audio over ahead of time
// (the test session's tone renders two seconds at once) or a little late (a microphone, by a
// fragment): what arrives waits here and is let through only as far as the clock has come, so
// that the meter and the file follow the clock and a take holds the time it was recording.
class TakePacer {
public:
    // Audio from the input, in order. With a `ceiling` (the clock's frames while paused) only
    // what still fits under it is kept: audio heard during a pause is not part of the take.
    void add(const float* samples, qsizetype count, std::optional<qint64> ceiling = std::nullopt);
    // The waiting audio up to `due` frames since the start of the take, oldest first.
    std::vector<float> release(qint64 due);
    // Frames let through so far.
    qint64 released() const { return released_; }
    qint64 waiting() const { return qint64(waiting_.size()); }
    void clear();

private:
    std::deque<float> waiting_;
    qint64 released_ = 0;
};

} // namespace quillane
