/*
 * Works out whether notifications can be shown by asking the bus daemon if the notification
 * service's name has an owner. The answer comes through the event loop on both paths, so a caller
 * never gets it before status() has returned. status() answers only authorized or notDetermined.
 */
#include "platform/NotificationPermission.h"

#include "platform/DesktopNotifications.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

namespace quillane {

QString NotificationPermission::rawValue(Status status) {
    switch (status) {
    case Status::notDetermined:
        return QStringLiteral("notDetermined");
    case Status::denied:
        return QStringLiteral("denied");
    case Status::authorized:
        return QStringLiteral("authorized");
    case Status::provisional:
        return QStringLiteral("provisional");
    case Status::ephemeral:
        return QStringLiteral("ephemeral");
    }
    // Reached only by a value outside the enumeration; with no default case, compilers can warn
    // when a new status is left out.
    return QStringLiteral("notDetermined");
}

void NotificationPermission::status(std::function<void(Status)> answer, const QDBusConnection& bus) {
    if (!bus.isConnected() || !bus.interface()) {
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [answer = std::move(answer)] { answer(Status::notDetermined); });
        return;
    }
    const QDBusPendingCall call =
        bus.interface()->asyncCall(QStringLiteral("NameHasOwner"), DesktopNotifications::serviceName);
    auto* watcher = new QDBusPendingCallWatcher(call, QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [answer = std::move(answer)](QDBusPendingCallWatcher* finished) {
                         const QDBusPendingReply<bool> reply = *finished;
                         // Deleted later, as the watcher is still emitting the signal that runs
                         // this lambda.
                         finished->deleteLater();
                         // A failed call counts as no service.
                         const bool served = !reply.isError() && reply.value();
                         answer(served ? Status::authorized : Status::notDetermined);
                     });
}

} // namespace quillane
