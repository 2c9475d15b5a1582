#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>

namespace quillane {

// Tries a failed save of a stored file again, so that what the user made is not lost with a
// full disk that space is freed on later: on a timer that waits longer after each failure,
// and once more when the application is about to quit. Its owner still saves at each change
// and tells the outcome. While the last save went through nothing runs. Main thread only.
class SaveRetry : public QObject {
    Q_OBJECT
public:
    static constexpr auto firstWait = std::chrono::seconds(1);
    static constexpr auto longestWait = std::chrono::seconds(64);

    // `what` names the file in the log; `save` writes what is current and tells whether the
    // write went through.
    SaveRetry(QString what, std::function<bool()> save, QObject* parent = nullptr);

    // The outcome of a save: a failure arms the timer for a later try, a success stops it.
    void saved(bool written);
    // The last save failed: another try is owed.
    bool isOwed() const { return owed_; }
    const QTimer& timer() const { return timer_; }

private:
    void tryAgain();

    QString what_;
    std::function<bool()> save_;
    QTimer timer_;
    std::chrono::milliseconds wait_ = firstWait;
    bool owed_ = false;
};

} // namespace quillane
