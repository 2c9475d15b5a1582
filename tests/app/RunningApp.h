#pragma once

// The built program running as a child process in a home of its own, on the test's X display,
// and what the X server says about its line panel.

#include "support/TempHome.h"
#include "support/ChildSignal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <signal.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

namespace quillane::test {

inline QString runTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(10000))
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

class RunningApp {
public:
    // A fresh home named after the test; the settings file starts with `settings` (JSON).
    explicit RunningApp(const QString& name, const QByteArray& settings = R"({"welcomed": true})")
        : home_(TempHome::current().path() + "/app-" + name) {
        QDir(home_).removeRecursively();
        for (const char* sub : {"/.config/Quillane", "/.local/share", "/.cache", "/.local/state"})
            QDir().mkpath(home_ + sub);
        QDir().mkpath(runtimeFolder());
        QFile::setPermissions(runtimeFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        writeFile(configHome() + "/Quillane/Quillane.conf", settings);
        // Whatever the run writes to a relative path lands in its home, never in the tree the
        // tests were started from.
        process_.setWorkingDirectory(home_);
    }

    ~RunningApp() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
        if (::testing::Test::HasFailure())
            tellWhatTheProgramLogged();
    }

    // A failed test's reader sees what the program did up to the failure, which keys and
    // buttons the display held down then (one left down by an earlier test would change every
    // shortcut pressed) and whether the keyboard was free.
    void tellWhatTheProgramLogged() {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (!xcb_connection_has_error(connection)) {
            const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
            if (auto* pointer = xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr)) {
                std::fprintf(stderr, "--- keys and buttons held: mask 0x%x ---\n", unsigned(pointer->mask));
                std::free(pointer);
            }
            // Another client's grab of the keyboard (a menu left open) takes every key.
            if (auto* grab = xcb_grab_keyboard_reply(
                    connection, xcb_grab_keyboard(connection, 0, screen->root, XCB_CURRENT_TIME,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr)) {
                std::fprintf(stderr, "--- the keyboard %s ---\n",
                             grab->status == XCB_GRAB_STATUS_SUCCESS ? "was free" : "was grabbed by another client");
                std::free(grab);
                xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
            }
        }
        xcb_disconnect(connection);
        const QByteArray log = readFile(dataFolder() + "/logs/Quillane.log");
        std::fprintf(stderr, "--- the program's log, its last %d bytes ---\n%s\n--- its output ---\n%s\n",
                     int(std::min<qsizetype>(log.size(), 8000)), log.right(8000).constData(),
                     process_.readAllStandardOutput().right(4000).constData());
    }

    QString home() const { return home_; }
    QString configHome() const { return home_ + "/.config"; }
    QString dataFolder() const { return home_ + "/.local/share/Quillane"; }
    // A runtime folder of its own: the one-instance lock lives there, and tests that run the
    // program side by side on one display must not shut each other out.
    QString runtimeFolder() const { return home_ + "/runtime"; }

    static void writeFile(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home_);
        environment.insert("XDG_CONFIG_HOME", configHome());
        environment.insert("XDG_DATA_HOME", home_ + "/.local/share");
        environment.insert("XDG_CACHE_HOME", home_ + "/.cache");
        environment.insert("XDG_STATE_HOME", home_ + "/.local/state");
        environment.insert("XDG_RUNTIME_DIR", runtimeFolder());
        environment.insert("GSETTINGS_BACKEND", "keyfile");
        environment.remove("QT_QPA_PLATFORM");
        return environment;
    }

    // The built program, or another copy of it (an installed one).
    void start(const QStringList& extraVariables = {}, const QString& executable = QUILLANE_EXECUTABLE) {
        QProcessEnvironment env = environment();
        for (const QString& pair : extraVariables)
            env.insert(pair.section('=', 0, 0), pair.section('=', 1));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(executable, {});
        process_.waitForStarted(5000);
    }

    QProcess& process() { return process_; }

    // Waits for the line panel's X window; 0 when it did not appear.
    quint32 waitForPanel(int ms = 10000) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            const QString found = runTool("xdotool", {"search", "--pid", QString::number(process_.processId()),
                                                      "--class", "^Quillane$"})
                                      .trimmed();
            if (!found.isEmpty())
                return found.section('\n', 0, 0).toUInt();
            QTest::qWait(100);
        }
        return 0;
    }

    bool waitForLog(const QString& text, int ms = 10000) {
        return QTest::qWaitFor([&] { return readFile(dataFolder() + "/logs/Quillane.log").contains(text.toUtf8()); },
                               ms);
    }

    // Sends the signal and waits for the end; the exit code, or none when it did not exit
    // normally in time.
    std::optional<int> stopWith(int signalNumber) {
        if (!signalChild(process_, signalNumber))
            return std::nullopt;
        if (!process_.waitForFinished(10000) || process_.exitStatus() != QProcess::NormalExit)
            return std::nullopt;
        return process_.exitCode();
    }

private:
    QString home_;
    QProcess process_;
};

struct WindowInfo {
    bool viewable = false;
    bool overrideRedirect = false;
    int depth = 0;
    QRect geometry;
};

inline WindowInfo describeWindow(quint32 window) {
    const QString text = runTool("xwininfo", {"-id", QString::number(window)});
    const auto number = [&](const char* label) {
        const QRegularExpression pattern(QString::fromLatin1(label) + R"(:\s+(-?\d+))");
        return pattern.match(text).captured(1).toInt();
    };
    WindowInfo info;
    info.viewable = text.contains("Map State: IsViewable");
    info.overrideRedirect = text.contains("Override Redirect State: yes");
    info.depth = number("Depth");
    info.geometry = QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                          number("Height"));
    return info;
}

// The rectangles of a window's X input shape, as the server holds them (clicks elsewhere go
// through the window).
inline QList<QRect> inputShape(quint32 window) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    auto* reply = xcb_shape_get_rectangles_reply(
        connection, xcb_shape_get_rectangles(connection, window, XCB_SHAPE_SK_INPUT), nullptr);
    QList<QRect> rects;
    if (reply) {
        const xcb_rectangle_t* all = xcb_shape_get_rectangles_rectangles(reply);
        for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply); ++i)
            rects.append(QRect(all[i].x, all[i].y, all[i].width, all[i].height));
        std::free(reply);
    }
    xcb_disconnect(connection);
    return rects;
}

} // namespace quillane::test
