/*
 * Talks to the desktop's notification server over D-Bus without blocking: each call returns at
 * once and its answer arrives through a pending-call watcher. Sending first obtains the server's
 * capabilities, which decide whether the body must be escaped, and then issues the Notify call.
 * Replies also reveal the server's unique bus name, kept in `owner_`; signals from any other
 * sender are dropped. A change of owner updates that name and discards the cached capabilities,
 * since the next server may differ.
 */
#include "platform/DesktopNotifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QVariantMap>

namespace quillane {

namespace {

// Notifications that stay until the server's own timeout.
constexpr int serverDefaultTimeout = -1;

QDBusMessage call(const QString& method) {
    return QDBusMessage::createMethodCall(DesktopNotifications::serviceName,
                                          DesktopNotifications::objectPath,
                                          DesktopNotifications::serviceName, method);
}

} // namespace

// Without a bus connection no signals are subscribed, and the other methods test the connection
// again before calling.
DesktopNotifications::DesktopNotifications(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus_(bus) {
    if (!bus_.isConnected())
        return;
    // Any sender is let through to the slots, which then check it against the owner; a
    // filter on the well-known name alone would hide who actually sent the signal.
    bus_.connect(QString(), objectPath, serviceName, QStringLiteral("ActionInvoked"), this,
                 SLOT(onActionInvoked(QDBusMessage)));
    bus_.connect(QString(), objectPath, serviceName, QStringLiteral("NotificationClosed"), this,
                 SLOT(onNotificationClosed(QDBusMessage)));
    auto* watcher =
        new QDBusServiceWatcher(serviceName, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                // The new owner is empty when the service leaves the bus, which shuts out all
                // signals until a server is known again.
                owner_ = newOwner;
                capabilities_.reset();
            });
}

bool DesktopNotifications::isBusConnected() const {
    return bus_.isConnected();
}

// Two calls in sequence, server information and then capabilities, before `answer` gets the
// result. `answer` must be callable. The watchers belong to this object, so destroying it while a
// call is pending means no answer comes.
void DesktopNotifications::queryServer(ServerAnswer answer) {
    if (!bus_.isConnected()) {
        answer(std::nullopt, bus_.lastError().message());
        return;
    }
    auto* info = new QDBusPendingCallWatcher(
        bus_.asyncCall(call(QStringLiteral("GetServerInformation"))), this);
    connect(info, &QDBusPendingCallWatcher::finished, this,
            [this, answer](QDBusPendingCallWatcher* done) {
                done->deleteLater();
                const QDBusPendingReply<QString, QString, QString, QString> reply = *done;
                if (reply.isError()) {
                    answer(std::nullopt, reply.error().message());
                    return;
                }
                // The reply's sender is the unique name of the form ":1.42", the same form that
                // signals carry, so the two can be compared directly.
                owner_ = reply.reply().service();
                Server server{reply.argumentAt<0>(),
                              reply.argumentAt<1>(),
                              reply.argumentAt<2>(),
                              reply.argumentAt<3>(),
                              {}};
                // Clearing the cache forces `withCapabilities` to ask again, so the list belongs
                // to the server that has just answered.
                capabilities_.reset();
                withCapabilities([this, server, answer]() mutable {
                    // A failed capabilities call does not fail the query: the server is still
                    // reported, with an empty list.
                    server.capabilities = capabilities_.value_or(QStringList{});
                    answer(server, QString());
                });
            });
}

// Runs `then` at once when the list is cached or the bus is down, otherwise after the reply. An
// error leaves the cache unset, so `then` must cope with that, and the next use asks again.
void DesktopNotifications::withCapabilities(std::function<void()> then) {
    if (capabilities_ || !bus_.isConnected()) {
        then();
        return;
    }
    auto* caps =
        new QDBusPendingCallWatcher(bus_.asyncCall(call(QStringLiteral("GetCapabilities"))), this);
    connect(caps, &QDBusPendingCallWatcher::finished, this,
            [this, then](QDBusPendingCallWatcher* done) {
                done->deleteLater();
                const QDBusPendingReply<QStringList> reply = *done;
                if (!reply.isError())
                    capabilities_ = reply.value();
                then();
            });
}

void DesktopNotifications::notify(const QString& title, const QString& body, uint replacesId,
                                  NotifyAnswer answer) {
    if (!bus_.isConnected()) {
        if (answer)
            answer(std::nullopt, bus_.lastError().message());
        return;
    }
    // The texts are captured by value because the call may run after the caller's strings are
    // gone.
    withCapabilities([=, this] { sendNotify(title, body, replacesId, answer); });
}

void DesktopNotifications::sendNotify(const QString& title, const QString& body, uint replacesId,
                                      NotifyAnswer answer) {
    // Without the list of capabilities the body is escaped: a server that reads markup must
    // never be handed a note's text as markup.
    const bool plainBody = capabilities_ && !capabilities_->contains(QStringLiteral("body-markup"));
    QDBusMessage message = call(QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("sound-name"), QStringLiteral("message-new-instant")}};
    // The order is fixed by the Notify call: program name, id to replace (0 for a new
    // notification), icon, title, body, actions, hints, timeout. Actions come in pairs of key and
    // label; "default" is the click on the notification itself, here with an empty label.
    message << appName << replacesId << QString() << title << (plainBody ? body : escapedBody(body))
            << QStringList{QStringLiteral("default"), QString()} << hints << serverDefaultTimeout;
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(message), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this, answer](QDBusPendingCallWatcher* done) {
                done->deleteLater();
                const QDBusPendingReply<uint> reply = *done;
                if (reply.isError()) {
                    if (answer)
                        answer(std::nullopt, reply.error().message());
                    return;
                }
                // Taken before `answer` runs, so signals about the new id already pass the sender
                // check when the caller learns it.
                owner_ = reply.reply().service();
                if (answer)
                    answer(reply.value(), QString());
            });
}

void DesktopNotifications::close(uint id) {
    if (!bus_.isConnected())
        return;
    QDBusMessage message = call(QStringLiteral("CloseNotification"));
    message << id;
    // The reply is not watched, so an error for an id that is already closed goes unnoticed.
    bus_.asyncCall(message);
}

// Reads each source character once and appends to a separate string, so the ampersands it adds are
// not escaped again.
QString DesktopNotifications::escapedBody(const QString& body) {
    QString escaped;
    escaped.reserve(body.size());
    for (const QChar c : body) {
        if (c == u'&')
            escaped += QStringLiteral("&amp;");
        else if (c == u'<')
            escaped += QStringLiteral("&lt;");
        else if (c == u'>')
            escaped += QStringLiteral("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

// An unknown owner must not match: the empty test rejects signals until a reply or an owner change
// has named the server.
bool DesktopNotifications::fromServer(const QDBusMessage& message) const {
    return !owner_.isEmpty() && message.service() == owner_;
}

void DesktopNotifications::onActionInvoked(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    // The slots receive the raw message, so the argument count is checked here before the list is
    // indexed.
    if (!fromServer(message) || args.size() != 2)
        return;
    emit actionInvoked(args.at(0).toUInt(), args.at(1).toString());
}

void DesktopNotifications::onNotificationClosed(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    if (!fromServer(message) || args.size() != 2)
        return;
    // The second number is the server's reason code for the closing, passed on unchanged.
    emit notificationClosed(args.at(0).toUInt(), args.at(1).toUInt());
}

} // namespace quillane
