#include "app/RunningApp.h"
#include "support/PointerMotion.h"
#include "support/X11Peer.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <gtest/gtest.h>

using namespace quillane::test;

namespace {

QString editorWindow() {
    return runTool("xdotool", {"search", "--name", QString::fromUtf8("\u00B7  800 \u00D7 600")}).trimmed();
}

// A picture card's long press, with a real pointer and button, opens the editor under the
// line; its keys and the pointer draw, and Ctrl+S writes the picture back after a backup.
TEST(EditorEndToEnd, a_picture_cards_long_press_opens_the_editor_and_keys_reach_it) {
    requireDisplay();
    X11Lock lock;
    ASSERT_FALSE(runTool("xdotool", {"version"}).isEmpty()) << "xdotool is not installed";
    movePointer(960, 900);
    RunningApp app("editor");
    app.start();
    const quint32 panel = app.waitForPanel();
    ASSERT_NE(panel, 0u);
    ASSERT_TRUE(app.waitForLog("App launched"));
    QTest::qWait(500);

    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString source = app.home() + "/blue.png";
    ASSERT_TRUE(picture.save(source));
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-t", "image/png", "-i", source});
    ASSERT_TRUE(xclip.waitForFinished(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return describeWindow(panel).viewable; }, 10000)) << "the line did not come down";
    const QString pictures = app.dataFolder() + "/Pictures";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QDir(pictures).entryList({"*.png"}, QDir::Files).isEmpty(); }, 10000));
    const QString card = pictures + "/" + QDir(pictures).entryList({"*.png"}, QDir::Files).first();

    // The one card hangs in the middle of the screen's top.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint onCard(screen.center().x(), screen.top() + 100);
    movePointer(onCard.x() - 3, onCard.y() - 3);
    movePointer(onCard.x(), onCard.y());
    QTest::qWait(300);
    runTool("xdotool", {"mousedown", "1"});
    QTest::qWait(900);
    runTool("xdotool", {"mouseup", "1"});
    ASSERT_TRUE(QTest::qWaitFor([] { return !editorWindow().isEmpty(); }, 10000)) << "no editor window";
    const WindowInfo window = describeWindow(editorWindow().split('\n').first().toUInt());
    EXPECT_TRUE(window.viewable);
    EXPECT_GE(window.geometry.top(), screen.top() + 210 + 12);

    const QPoint middle = window.geometry.center();
    runTool("xdotool", {"key", "r"});
    movePointer(middle.x() - 100, middle.y() - 80);
    runTool("xdotool", {"mousedown", "1"});
    movePointer(middle.x() - 20, middle.y() - 20);
    movePointer(middle.x() + 60, middle.y() + 40);
    runTool("xdotool", {"mouseup", "1"});
    runTool("xdotool", {"key", "ctrl+s"});
    const QString backups = app.dataFolder() + "/EditorBackups";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QDir(backups).entryList(QDir::Files).isEmpty(); }, 5000))
        << "nothing written back";
    EXPECT_TRUE(QTest::qWaitFor([&] { return QImage(card).convertToFormat(QImage::Format_RGB32) != picture; }, 5000))
        << "the rectangle did not reach the file";
    EXPECT_EQ(app.stopWith(SIGTERM), 0);
}

} // namespace
