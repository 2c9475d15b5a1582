#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace quillane {

// Turns the main thread's event loop in slices of 0.05 s until `done` holds or `seconds`
// have passed; answers whether `done` holds.
template <class Done> bool waitFor(Done done, double seconds) {
    const QDeadlineTimer deadline(qint64(seconds * 1000));
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!done())
            QThread::msleep(5);
    }
    return done();
}

} // namespace quillane
