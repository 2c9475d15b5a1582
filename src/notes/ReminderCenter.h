#pragma once

#include "notes/ReminderRequest.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace quillane {

class DesktopNotifications;

// The app's own list of pending reminder notifications, the stand-in for a system that keeps
// calendar triggers for us. The list is kept in a private file so that it outlives the
// process: requests that came due while the app was not running are handed out once, as late,
// at the next launch. While the app runs, one precise timer shows each request when its
// trigger comes due; a dated request then leaves the list.
class ReminderCenter : public QObject {
    Q_OBJECT
public:
    // A request whose turn passed while nobody was watching.
    struct Late {
        ReminderRequest request;
        QDateTime turn;
    };

    // Qt timers overflow past 24.8 days; longer waits are taken in steps.
    static constexpr qint64 maxTimerDelayMs = 6LL * 3600 * 1000;

    ReminderCenter(DesktopNotifications& notifications, QString path, QObject* parent = nullptr);

    const QList<ReminderRequest>& pending() const { return requests_; }
    // Adds the request, replacing one of the same identifier; false with the reason when the
    // list cannot be stored.
    bool add(const ReminderRequest& request, QString* error = nullptr);
    void remove(const QStringList& identifiers);

    // The requests found late since the last call (at loading, or when a wait overran).
    QList<Late> takeLate();

    // Shows a request as a desktop notification; a click on it is reported by answered().
    void present(const ReminderRequest& request);

    QString path() const { return path_; }
    DesktopNotifications& notifications() { return notifications_; }

signals:
    // A request came due while the app was running and has been shown.
    void presented(const QString& identifier);
    // The user clicked (or otherwise answered) a shown request.
    void answered(const QString& identifier);

private:
    void load();
    bool store(QString* error = nullptr);
    void sortOutDue(const QDateTime& now, bool late);
    void arm();
    void onTimer();

    DesktopNotifications& notifications_;
    QString path_;
    QList<ReminderRequest> requests_;
    QList<Late> late_;
    QHash<uint, QString> shown_;
    QTimer timer_;
};

} // namespace quillane
