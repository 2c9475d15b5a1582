#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QDBusMessage;

namespace quillane {

// The desktop's notification service, org.freedesktop.Notifications, on a session bus. Every
// call is asynchronous; answers come back on the main thread. Signals are taken only from the
// bus name that owns the service at the time, so no other client can pose as the server.
class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    static inline const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString appName = QStringLiteral("Quillane");

    struct Server {
        QString name;
        QString vendor;
        QString version;
        QString specVersion;
        QStringList capabilities;
    };
    // A server when it answered; otherwise nothing and the bus's reason.
    using ServerAnswer =
        std::function<void(const std::optional<Server>& server, const QString& error)>;
    using NotifyAnswer = std::function<void(std::optional<uint> id, const QString& error)>;

    explicit DesktopNotifications(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                                  QObject* parent = nullptr);

    bool isBusConnected() const;
    // The unique bus name of the server as last seen; empty before it has answered.
    QString serverOwner() const { return owner_; }

    // GetServerInformation, then GetCapabilities.
    void queryServer(ServerAnswer answer);

    // Shows a notification with the default sound and a default action (a click on it).
    // The body is escaped unless the server is known not to read markup in it.
    void notify(const QString& title, const QString& body, uint replacesId = 0,
                NotifyAnswer answer = {});
    void close(uint id);

    // & < > written as entities.
    static QString escapedBody(const QString& body);

signals:
    void actionInvoked(uint id, const QString& actionKey);
    void notificationClosed(uint id, uint reason);

private slots:
    void onActionInvoked(const QDBusMessage& message);
    void onNotificationClosed(const QDBusMessage& message);

private:
    bool fromServer(const QDBusMessage& message) const;
    void withCapabilities(std::function<void()> then);
    void sendNotify(const QString& title, const QString& body, uint replacesId,
                    NotifyAnswer answer);

    QDBusConnection bus_;
    QString owner_;
    std::optional<QStringList> capabilities_;
};

} // namespace quillane
