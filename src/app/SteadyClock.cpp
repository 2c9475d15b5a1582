/*
 * Times count from construction, and a delayed step is dropped if its context object is destroyed
 * first.
 */
#include "app/SteadyClock.h"

#include <QTimer>

namespace quillane {

SteadyClock::SteadyClock() { elapsed_.start(); }

qint64 SteadyClock::nowMs() const { return elapsed_.elapsed(); }

void SteadyClock::after(int ms, QObject* context, std::function<void()> step) {
    QTimer::singleShot(ms, context, std::move(step));
}

} // namespace quillane
