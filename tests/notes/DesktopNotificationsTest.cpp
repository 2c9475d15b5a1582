/*
 * Runs DesktopNotifications against a mock notification daemon on a private bus, so the desktop's
 * own server takes no part. The fixture starts the bus, then the mock, then connects the client; a
 * test calls the client and pumps events until its callback or signal arrives. What went over the
 * wire is read back from the mock's call log with callsOf, and signals are pushed the other way
 * with emitFromServer. The last test leaves the mock out to reach the error path.
 */
#include "platform/DesktopNotifications.h"
#include "BusTestSupport.h"
#include "PrivateBus.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace quillane;
using test::PrivateBus;
using test::waitUntil;

namespace {

const QString server = DesktopNotifications::serviceName;
const QString path = DesktopNotifications::objectPath;

// A notification server of the test's own on a bus of the test's own.
class NotificationServer : public ::testing::Test {
protected:
    // The mock must own the service name before the client connects, and startMock waits for that.
    // parameters() is asked here, after construction, so a derived fixture's override is the one
    // used.
    void SetUp() override {
        ASSERT_TRUE(bus.failure().isEmpty()) << bus.failure().toStdString();
        ASSERT_TRUE(bus.startMock(QStringLiteral("notification_daemon"), server, parameters()))
            << bus.failure().toStdString();
        notifications = std::make_unique<DesktopNotifications>(bus.connect());
    }
    virtual QString parameters() const { return {}; }

    std::optional<uint> show(const QString& title, const QString& body) {
        std::optional<uint> shown;
        bool answered = false;
        notifications->notify(title, body, 0, [&](std::optional<uint> id, const QString&) {
            shown = id;
            answered = true;
        });
        EXPECT_TRUE(waitUntil([&] { return answered; }));
        return shown;
    }

    // Each value is wrapped to travel as a D-Bus variant; the signature then gives the types the
    // signal goes out with, such as "us" for a uint id and a string.
    void emitFromServer(const QString& signal, const QString& signature, const QVariantList& args) {
        QVariantList wrapped;
        for (const QVariant& arg : args)
            wrapped.append(QVariant::fromValue(QDBusVariant(arg)));
        const QDBusMessage reply = bus.mockCall(server, path, QStringLiteral("EmitSignal"),
                                                {server, signal, signature, wrapped});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    // Declared before the client so that it is destroyed after it: the client goes while its bus
    // still runs.
    PrivateBus bus;
    std::unique_ptr<DesktopNotifications> notifications;
};

// Names its own capabilities without body-markup, which the mock otherwise reports, so the client
// has to send the body unescaped.
class PlainTextServer : public NotificationServer {
    QString parameters() const override {
        return QStringLiteral("{\"capabilities\": \"body actions\"}");
    }
};

} // namespace

TEST_F(NotificationServer, AnswersWithItsInformationAndCapabilities) {
    std::optional<DesktopNotifications::Server> answer;
    bool answered = false;
    notifications->queryServer([&](const auto& info, const QString&) {
        answer = info;
        answered = true;
    });
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->name, QStringLiteral("mock-notify"));
    EXPECT_TRUE(answer->capabilities.contains(QStringLiteral("body-markup")));
    EXPECT_FALSE(notifications->serverOwner().isEmpty());
}

TEST_F(NotificationServer, NotifySendsTitleEscapedBodyDefaultActionAndSound) {
    const auto id = show(QStringLiteral("Tea & <cake>"), QStringLiteral("<b>bold</b> & more"));
    ASSERT_TRUE(id.has_value());

    const auto calls = bus.callsOf(server, path, QStringLiteral("Notify"));
    ASSERT_EQ(calls.size(), 1);
    const QVariantList& args = calls.first();
    ASSERT_EQ(args.size(), 8);
    EXPECT_EQ(args[0].toString(), QStringLiteral("Quillane"));
    EXPECT_EQ(args[3].toString(), QStringLiteral("Tea & <cake>")) << "the summary is never markup";
    EXPECT_EQ(args[4].toString(), QStringLiteral("&lt;b&gt;bold&lt;/b&gt; &amp; more"));
    EXPECT_TRUE(args[5].toStringList().contains(QStringLiteral("default")));
    // A map inside a variant arrives still marshalled as a QDBusArgument, so it needs qdbus_cast;
    // the string list above is already converted.
    const QVariantMap hints = qdbus_cast<QVariantMap>(args[6]);
    EXPECT_EQ(hints.value(QStringLiteral("sound-name")).toString(),
              QStringLiteral("message-new-instant"));
}

TEST_F(PlainTextServer, BodyGoesUnchangedToAServerWithoutMarkup) {
    ASSERT_TRUE(show(QStringLiteral("T"), QStringLiteral("a < b & c")).has_value());
    const auto calls = bus.callsOf(server, path, QStringLiteral("Notify"));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.first()[4].toString(), QStringLiteral("a < b & c"));
}

TEST_F(NotificationServer, SignalsAreTakenOnlyFromTheServersOwnName) {
    const auto id = show(QStringLiteral("T"), QStringLiteral("B"));
    ASSERT_TRUE(id.has_value());
    QSignalSpy invoked(notifications.get(), &DesktopNotifications::actionInvoked);
    QSignalSpy closed(notifications.get(), &DesktopNotifications::notificationClosed);

    // Another client on the same bus poses as the server.
    QDBusConnection intruder = bus.connect();
    // Same path, interface, member and live id as the real signal: only the sender's unique name,
    // which the bus itself fills in, tells the two apart.
    QDBusMessage fake = QDBusMessage::createSignal(path, server, QStringLiteral("ActionInvoked"));
    fake << *id << QStringLiteral("default");
    ASSERT_TRUE(intruder.send(fake));
    QDBusMessage fakeClose =
        QDBusMessage::createSignal(path, server, QStringLiteral("NotificationClosed"));
    // The u suffix matters: a plain 2 would go out as a signed D-Bus integer and change the
    // signal's signature.
    fakeClose << *id << 2u;
    ASSERT_TRUE(intruder.send(fakeClose));
    // An absence cannot be waited for, so the posed signals get 300 ms to arrive before the counts
    // are read.
    test::spin(300);
    EXPECT_EQ(invoked.count(), 0);
    EXPECT_EQ(closed.count(), 0);

    // The same signal from the mock does get through, so the zero counts above did not come from a
    // dead subscription.
    emitFromServer(QStringLiteral("ActionInvoked"), QStringLiteral("us"),
                   {*id, QStringLiteral("default")});
    ASSERT_TRUE(waitUntil([&] { return invoked.count() == 1; }));
    EXPECT_EQ(invoked.first().at(0).toUInt(), *id);
    EXPECT_EQ(invoked.first().at(1).toString(), QStringLiteral("default"));
}

TEST_F(NotificationServer, CloseAsksTheServerWhichReportsTheClosing) {
    const auto id = show(QStringLiteral("T"), QStringLiteral("B"));
    ASSERT_TRUE(id.has_value());
    QSignalSpy closed(notifications.get(), &DesktopNotifications::notificationClosed);
    notifications->close(*id);
    ASSERT_TRUE(waitUntil([&] { return closed.count() == 1; }));
    EXPECT_EQ(closed.first().at(0).toUInt(), *id);
}

TEST(DesktopNotificationsWithoutServer, AnswerAtOnceWithAnError) {
    PrivateBus bus;
    ASSERT_TRUE(bus.failure().isEmpty()) << bus.failure().toStdString();
    DesktopNotifications notifications(bus.connect());

    bool answered = false;
    std::optional<DesktopNotifications::Server> answer;
    QString error;
    notifications.queryServer([&](const auto& info, const QString& why) {
        answered = true;
        answer = info;
        error = why;
    });
    ASSERT_TRUE(waitUntil([&] { return answered; }, 2000));
    EXPECT_FALSE(answer.has_value());
    EXPECT_FALSE(error.isEmpty());

    // Starts with a value, so the empty result at the end must have been written by the callback.
    std::optional<uint> shown = 1;
    // Without the reset the next wait would end at once on the first call's answer.
    answered = false;
    notifications.notify(QStringLiteral("T"), QStringLiteral("B"), 0,
                         [&](std::optional<uint> id, const QString&) {
                             shown = id;
                             answered = true;
                         });
    ASSERT_TRUE(waitUntil([&] { return answered; }, 2000));
    EXPECT_FALSE(shown.has_value());
}
