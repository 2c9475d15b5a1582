#include "app/RunningApp.h"
#include "support/PointerMotion.h"
#include "support/X11Peer.h"

#include <QJsonDocument>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

using namespace quillane::test;

namespace {

// Whether a system tray owns the selection that tray icons look for.
bool trayIsRunning() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const QByteArray name = "_NET_SYSTEM_TRAY_S0";
    auto* atom = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, name.size(), name.constData()),
                                       nullptr);
    bool owned = false;
    if (atom) {
        auto* owner =
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
        owned = owner && owner->owner != XCB_NONE;
        std::free(owner);
        std::free(atom);
    }
    xcb_disconnect(connection);
    return owned;
}

// A tray on the display for the length of a test, at the bottom edge, reserving no room.
class Tray {
public:
    Tray() {
        process_.start("trayer", {"--edge", "bottom", "--align", "right", "--SetPartialStrut", "false",
                                  "--widthtype", "request", "--height", "24"});
    }
    ~Tray() {
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
    bool waitUntilReady() { return process_.waitForStarted(5000) && QTest::qWaitFor(trayIsRunning, 5000); }

private:
    QProcess process_;
};

QList<quint32> windowsOf(RunningApp& app, const QStringList& criteria = {}) {
    QList<quint32> windows;
    const QString found =
        runTool("xdotool", QStringList{"search", "--pid", QString::number(app.process().processId())} + criteria);
    for (const QString& line : found.split('\n', Qt::SkipEmptyParts))
        windows.append(line.toUInt());
    return windows;
}

// The program's icon in the tray: its small window that is on screen.
std::optional<QRect> trayIcon(RunningApp& app) {
    for (quint32 window : windowsOf(app)) {
        const WindowInfo info = describeWindow(window);
        if (info.viewable && info.geometry.width() <= 64 && info.geometry.height() <= 64)
            return info.geometry;
    }
    return std::nullopt;
}

bool settingsWindowShows(RunningApp& app) {
    for (quint32 window : windowsOf(app, {"--name", "^Settings$"}))
        if (describeWindow(window).viewable)
            return true;
    return false;
}

// Opens the settings window as a user does: a click on the tray icon opens the status menu,
// whose last item but one is "Settings…".
void openSettingsFromTheTray(RunningApp& app) {
    std::optional<QRect> icon;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (icon = trayIcon(app)).has_value(); }, 10000))
        << "the tray icon did not show";
    const QPoint centre = icon->center();
    for (int attempt = 0; attempt < 3; ++attempt) {
        runTool("xdotool", {"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
        QTest::qWait(700);
        runTool("xdotool", {"key", "Up", "Up", "Return"});
        if (QTest::qWaitFor([&] { return settingsWindowShows(app); }, 3000))
            break;
    }
    ASSERT_TRUE(settingsWindowShows(app)) << "the settings window did not open";
}

struct QuitCase {
    const char* name;
    int signalNumber;
};

class QuitBySignal : public ::testing::TestWithParam<QuitCase> {
protected:
    void SetUp() override {
        requireDisplay();
        ASSERT_FALSE(runTool("xdotool", {"version"}).isEmpty()) << "xdotool is not installed";
        movePointer(960, 900);
    }
    X11Lock lock;
};

} // namespace

TEST_P(QuitBySignal, AfterTheSettingsWindowWasOpenedEndsCleanlyWithEverythingSaved) {
    Tray tray;
    ASSERT_TRUE(tray.waitUntilReady()) << "trayer did not start (is it installed?)";
    RunningApp app(QString("quit-") + GetParam().name);
    app.start();
    ASSERT_TRUE(app.waitForLog("App launched")) << app.process().readAll().toStdString();
    QTest::qWait(500); // the clipboard watcher takes what is on the clipboard now as seen

    const QByteArray copied = QByteArray("kept through ") + GetParam().name;
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-quiet"});
    ASSERT_TRUE(xclip.waitForStarted());
    xclip.write(copied);
    xclip.closeWriteChannel();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return RunningApp::readFile(app.dataFolder() + "/History.json").contains(copied); }, 5000));

    openSettingsFromTheTray(app);
    if (HasFatalFailure())
        return;

    const std::optional<int> status = app.stopWith(GetParam().signalNumber);
    const QString output = QString::fromUtf8(app.process().readAll());
    ASSERT_TRUE(status.has_value()) << "did not end by itself, or crashed: " << output.toStdString();
    EXPECT_EQ(*status, 0) << output.toStdString();
    EXPECT_TRUE(QDir(app.dataFolder() + "/CrashReports").entryList(QDir::Files).isEmpty());

    EXPECT_TRUE(RunningApp::readFile(app.dataFolder() + "/History.json").contains(copied));
    QJsonParseError error{};
    QJsonDocument::fromJson(RunningApp::readFile(app.configHome() + "/Quillane/Quillane.conf"), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError);
    xclip.kill();
    xclip.waitForFinished();
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitBySignal,
                         ::testing::Values(QuitCase{"SIGTERM", SIGTERM}, QuitCase{"SIGINT", SIGINT},
                                           QuitCase{"SIGHUP", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });
