/*
 * Compares wall time with monotonic time since a shared baseline and also listens to logind; both
 * ways end in report, which drops repeats and starts a new baseline.
 */
#include "platform/SleepWatch.h"

#include <QDateTime>
#include <cstdlib>

namespace quillane {

SleepWatch::SleepWatch(const QDBusConnection& systemBus, QObject* parent)
    : QObject(parent), wallClock([] { return QDateTime::currentMSecsSinceEpoch(); }) {
    resetBaseline();
    QDBusConnection bus = systemBus;
    if (bus.isConnected()) {
        // Naming the service makes the bus deliver only what logind itself sends.
        logind_ = bus.connect(
            QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
            this, SLOT(onPrepareForSleep(bool)));
    }
}

void SleepWatch::checkClock() {
    const qint64 wallGone = wallClock() - wallBase_;
    const qint64 drift = wallGone - monotonic_.elapsed();
    // With 65 s of wall time against 5 s of monotonic time the drift is 60 s, a wake. A clock set
    // back counts too.
    if (std::llabs(drift) < jumpThresholdMs)
        return;
    report();
}

void SleepWatch::onPrepareForSleep(bool starting) {
    if (!starting)
        report();
}

void SleepWatch::report() {
    const qint64 now = monotonic_.elapsed();
    const bool repeated = lastReport_ >= 0 && now - lastReport_ < repeatGuardMs;
    resetBaseline();
    // The baseline has just restarted, so 0 is the moment of this report. Dropped repeats also
    // restart the guard.
    lastReport_ = 0;
    if (!repeated)
        emit woke();
}

void SleepWatch::resetBaseline() {
    monotonic_.start();
    wallBase_ = wallClock();
}

} // namespace quillane
