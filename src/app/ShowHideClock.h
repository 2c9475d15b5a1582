#pragma once

#include <QObject>
#include <functional>

namespace quillane {

// The time the show-and-hide logic reads and the delayed steps it schedules. Milliseconds on
// a clock that never jumps; a step is dropped when its context object is gone.
class ShowHideClock {
public:
    virtual ~ShowHideClock() = default;
    virtual qint64 nowMs() const = 0;
    virtual void after(int ms, QObject* context, std::function<void()> step) = 0;
};

} // namespace quillane
