#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>

namespace quillane {

// Tries a failed save of a stored file again, so that what the user made is not lost with a
// full disk that space is freed on later: on a timer that waits longer after each failure,
// and once more when the application is about to quit (waiting for the store writer then).
// Its owner still saves at each change and tells the outcome when it comes. While the last
// save went through nothing runs. Main thread only.
class SaveRetry : public QObject {
    Q_OBJECT
public:
    static constexpr auto firstWait = std::chrono::seconds(1);
    static constexpr auto longestWait = std::chrono::seconds(64);

    // `what` names the file in the log; `save` starts a write of what is current, whose
    // outcome its owner tells through saved().
    SaveRetry(QString what, std::function<void()> save, QObject* parent = nullptr);

    // The outcome of a save: a failure arms the timer for a later try, a success stops it.
    void saved(bool written);
    // The last save failed: another try is owed.
    bool isOwed() const { return owed_; }
    const QTimer& timer() const { return timer_; }

private:
    void tryAgain();

    QString what_;
    std::function<void()> save_;
    QTimer timer_;
    std::chrono::milliseconds wait_ = firstWait;
    bool owed_ = false;
};

} // namespace quillane
