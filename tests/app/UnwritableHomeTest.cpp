// A home where the program's data folder cannot be made: the program runs, keeps trying to
// save, says so on stderr once and tells the user once, with a desktop notification.
#include "app/RunningApp.h"
#include "notes/PrivateBus.h"
#include "support/ClipboardPeerProcess.h"

#include <gtest/gtest.h>

using namespace quillane::test;

TEST(UnwritableHome, TheUserIsToldOnceThatNothingCanBeSavedAndStderrSaysItOnce) {
    X11Lock lock;
    PrivateBus bus;
    ASSERT_TRUE(bus.failure().isEmpty()) << bus.failure().toStdString();
    const QString server = QStringLiteral("org.freedesktop.Notifications");
    ASSERT_TRUE(bus.startMock(QStringLiteral("notification_daemon"), server)) << bus.failure().toStdString();

    RunningApp app("unwritable-home");
    // The data home lies under a plain file: no folder can be made there, whoever asks.
    RunningApp::writeFile(app.home() + "/blocked", "a plain file");
    app.start({"XDG_DATA_HOME=" + app.home() + "/blocked/share", "DBUS_SESSION_BUS_ADDRESS=" + bus.address()});
    ASSERT_NE(app.waitForPanel(), 0u) << app.process().readAll().toStdString();
    QTest::qWait(1500); // the clipboard watcher is running by now

    for (const QString& text : {"first copy", "second copy", "third copy"}) {
        ClipboardPeerProcess program({"--text", text, "--quit-after", "400"});
        ASSERT_TRUE(program.owns());
        QTest::qWait(600);
    }
    const auto told = [&] { return bus.callsOf(server, "/org/freedesktop/Notifications", "Notify"); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !told().isEmpty(); }, 5000)) << "the user was not told";
    QTest::qWait(500);
    const QList<QVariantList> calls = told();
    ASSERT_EQ(calls.size(), 1) << "told more than once";
    ASSERT_GE(calls.first().size(), 5);
    EXPECT_EQ(calls.first().at(3).toString(), "Quillane cannot save");
    EXPECT_TRUE(calls.first().at(4).toString().startsWith("The history and notes cannot be saved (cannot create"))
        << calls.first().at(4).toString().toStdString();

    EXPECT_EQ(app.stopWith(SIGTERM), 0);
    const QString output = QString::fromUtf8(app.process().readAll());
    EXPECT_EQ(output.count("Could not save"), 1) << output.toStdString();
}
