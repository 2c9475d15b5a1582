#pragma once

#include <QDBusConnection>
#include <QString>
#include <functional>

namespace quillane {

// Whether the app may show notifications. On the Linux desktop there is no per-application
// switch: notifications can be shown when a notification service owns its name on the
// session bus, and the question is not settled while none does.
class NotificationPermission {
public:
    enum class Status { notDetermined, denied, authorized, provisional, ephemeral };

    static QString rawValue(Status status);

    // Answers on the main thread once the bus has answered.
    static void status(std::function<void(Status)> answer,
                       const QDBusConnection& bus = QDBusConnection::sessionBus());

    // There is no settings page of the desktop to link to here: nothing happens.
    static void openSettings() {}
};

} // namespace quillane
