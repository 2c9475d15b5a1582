#pragma once

#include "app/ShowHideClock.h"

#include <QElapsedTimer>

namespace quillane {

// The running program's clock: the monotonic clock, and Qt's single-shot timers.
class SteadyClock : public ShowHideClock {
public:
    SteadyClock();
    qint64 nowMs() const override;
    void after(int ms, QObject* context, std::function<void()> step) override;

private:
    QElapsedTimer elapsed_;
};

} // namespace quillane
