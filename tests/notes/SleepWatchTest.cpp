/*
 * Drives SleepWatch through its two ways of noticing a wake: the wall clock read by checkClock()
 * and logind's PrepareForSleep signal, mocked here on a private bus. Both tests attach a spy to
 * woke and compare running totals. The clock test moves time by hand, while the bus test sends a
 * forged resume before the real sequence, so that a later count also shows whether the forgery was
 * taken.
 */
#include "platform/SleepWatch.h"
#include "BusTestSupport.h"
#include "PrivateBus.h"

#include <QDBusVariant>
#include <QDateTime>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace quillane;
using test::PrivateBus;

TEST(SleepWatch, WallClockRunningAheadOfTheMonotonicClockIsAWake) {
    // No connection was opened under this name, so the bus is disconnected and only the clock can
    // report a wake.
    SleepWatch watch(QDBusConnection(QStringLiteral("none")));
    qint64 wall = QDateTime::currentMSecsSinceEpoch();
    watch.wallClock = [&] { return wall; };
    QSignalSpy woke(&watch, &SleepWatch::woke);

    const struct {
        qint64 jumpMs;
        int wakes;
    } steps[] = {
        {1'000, 0},       // an ordinary tick late by a second
        {40 * 60'000, 1}, // forty minutes asleep
        {0, 1},           // the next tick sees a steady clock again
        {-3600'000, 1},   // the clock set back: inside the repeat guard, still one report
    };
    // The expected counts are totals, not wakes per step: the jump of 2,400,000 ms brings the
    // count to 1, and it must still be 1 after the two later steps.
    for (const auto& step : steps) {
        wall += step.jumpMs;
        watch.checkClock();
        EXPECT_EQ(woke.count(), step.wakes) << step.jumpMs;
    }
}

TEST(SleepWatch, LogindResumeFromLogindItselfIsAWake) {
    PrivateBus bus;
    ASSERT_TRUE(bus.failure().isEmpty()) << bus.failure().toStdString();
    const QString logind = QStringLiteral("org.freedesktop.login1");
    ASSERT_TRUE(bus.startMock(QStringLiteral("logind"), logind)) << bus.failure().toStdString();

    SleepWatch watch(bus.connect());
    ASSERT_TRUE(watch.listensToLogind());
    QSignalSpy woke(&watch, &SleepWatch::woke);

    const QString manager = QStringLiteral("org.freedesktop.login1.Manager");
    QDBusConnection intruder = bus.connect();
    QDBusMessage fake = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                   manager, QStringLiteral("PrepareForSleep"));
    // False is what logind sends on resume, so nothing but the sender tells this signal from a
    // real wake.
    fake << false;
    ASSERT_TRUE(intruder.send(fake));

    const auto emitSleep = [&](bool starting) {
        const QDBusMessage reply = bus.mockCall(
            logind, QStringLiteral("/org/freedesktop/login1"), QStringLiteral("EmitSignal"),
            {manager, QStringLiteral("PrepareForSleep"), QStringLiteral("b"),
             QVariantList{QVariant::fromValue(QDBusVariant(starting))}});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    };
    emitSleep(true);
    // Signals arrive through the event loop, so a count of 0 means something only after it has run
    // for a while.
    test::spin(300);
    EXPECT_EQ(woke.count(), 0) << "going to sleep, or a resume sent by someone else, is no wake";

    emitSleep(false);
    ASSERT_TRUE(test::waitUntil([&] { return woke.count() == 1; }));
}
