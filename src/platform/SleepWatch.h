#pragma once

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QObject>
#include <functional>

namespace quillane {

// Tells when the machine has woken from sleep. logind announces it on the system bus
// (PrepareForSleep(false)); where there is no logind, checkClock() notices that the wall
// clock ran on while the monotonic clock stood still. A wall-clock jump (the user or NTP
// setting the time) counts as a wake too: timers on the monotonic clock are then off alike.
class SleepWatch : public QObject {
    Q_OBJECT
public:
    // Wall time gained over monotonic time that counts as a wake.
    static constexpr qint64 jumpThresholdMs = 30'000;
    // logind and the clock check may both see the same wake; one report is enough.
    static constexpr qint64 repeatGuardMs = 10'000;

    explicit SleepWatch(const QDBusConnection& systemBus = QDBusConnection::systemBus(),
                        QObject* parent = nullptr);

    bool listensToLogind() const { return logind_; }

    // Two clock reads and a comparison; the application runs it every few seconds.
    void checkClock();

    // Milliseconds since 1970; replaceable so that a clock jump can be staged.
    std::function<qint64()> wallClock;

signals:
    void woke();

private slots:
    void onPrepareForSleep(bool starting);

private:
    void report();
    void resetBaseline();

    bool logind_ = false;
    QElapsedTimer monotonic_;
    qint64 wallBase_ = 0;
    qint64 lastReport_ = -1;
};

} // namespace quillane
