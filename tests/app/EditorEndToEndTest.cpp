#include "app/RunningApp.h"
#include "support/PointerMotion.h"
#include "support/X11Peer.h"

#include <QColorSpace>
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

// Whether the file's pixels are those of the picture, whatever else it carries.
bool samePixels(const QString& file, const QImage& picture) {
    QImage read = QImage(file).convertToFormat(QImage::Format_RGB32);
    read.setColorSpace(QColorSpace());
    QImage wanted = picture.convertToFormat(QImage::Format_RGB32);
    wanted.setColorSpace(QColorSpace());
    return read == wanted;
}

// The one card hangs in the middle of the screen's top: a long press with a real pointer and
// button.
void longPressTheCard() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint onCard(screen.center().x(), screen.top() + 100);
    movePointer(onCard.x() - 3, onCard.y() - 3);
    movePointer(onCard.x(), onCard.y());
    QTest::qWait(300);
    runTool("xdotool", {"mousedown", "1"});
    QTest::qWait(900);
    runTool("xdotool", {"mouseup", "1"});
}

// Draws a rectangle across the middle of the editor window with the R tool.
void drawARectangle(const QRect& window) {
    const QPoint middle = window.center();
    runTool("xdotool", {"key", "r"});
    movePointer(middle.x() - 100, middle.y() - 80);
    runTool("xdotool", {"mousedown", "1"});
    movePointer(middle.x() - 20, middle.y() - 20);
    movePointer(middle.x() + 60, middle.y() + 40);
    runTool("xdotool", {"mouseup", "1"});
}

// The program with one blue picture card on its line; a long press of the card, with a real
// pointer and button, opens the editor. Gives the picture's file on the line.
QString openEditorFromACard(RunningApp& app, const QImage& picture) {
    movePointer(960, 700);
    app.start();
    const quint32 panel = app.waitForPanel();
    EXPECT_NE(panel, 0u);
    EXPECT_TRUE(app.waitForLog("App launched"));
    QTest::qWait(500);

    const QString source = app.home() + "/blue.png";
    EXPECT_TRUE(picture.save(source));
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-t", "image/png", "-i", source});
    EXPECT_TRUE(xclip.waitForFinished(5000));
    if (!QTest::qWaitFor([&] { return describeWindow(panel).viewable; }, 10000))
        ADD_FAILURE() << "the line did not come down";
    const QString pictures = app.dataFolder() + "/Pictures";
    if (!QTest::qWaitFor([&] { return !QDir(pictures).entryList({"*.png"}, QDir::Files).isEmpty(); }, 10000))
        return {};
    const QString card = pictures + "/" + QDir(pictures).entryList({"*.png"}, QDir::Files).first();

    longPressTheCard();
    if (!QTest::qWaitFor([] { return !editorWindow().isEmpty(); }, 10000))
        ADD_FAILURE() << "no editor window";
    return card;
}

// What the window manager says it puts around a window: left, right, top, bottom.
QMargins frameExtents(quint32 window) {
    const QString text = runTool("xprop", {"-id", QString::number(window), "_NET_FRAME_EXTENTS"});
    const QStringList values = text.section('=', 1).split(',', Qt::SkipEmptyParts);
    if (values.size() != 4)
        return {-1, -1, -1, -1};
    return {values[0].trimmed().toInt(), values[2].trimmed().toInt(), values[1].trimmed().toInt(),
            values[3].trimmed().toInt()};
}

// A picture card's long press opens the editor under the line; its keys and the pointer
// draw, and Ctrl+S writes the picture back after a backup.
TEST(EditorEndToEnd, a_picture_cards_long_press_opens_the_editor_and_keys_reach_it) {
    requireDisplay();
    X11Lock lock;
    ASSERT_FALSE(runTool("xdotool", {"version"}).isEmpty()) << "xdotool is not installed";
    RunningApp app("editor");
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString card = openEditorFromACard(app, picture);
    ASSERT_FALSE(card.isEmpty()) << "the picture did not hang";
    ASSERT_FALSE(editorWindow().isEmpty());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const WindowInfo window = describeWindow(editorWindow().split('\n').first().toUInt());
    EXPECT_TRUE(window.viewable);
    EXPECT_GE(window.geometry.top(), screen.top() + 210 + 12);

    drawARectangle(window.geometry);
    runTool("xdotool", {"key", "ctrl+s"});
    const QString backups = app.dataFolder() + "/EditorBackups";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QDir(backups).entryList(QDir::Files).isEmpty(); }, 5000))
        << "nothing written back";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !samePixels(card, picture); }, 5000))
        << "the rectangle did not reach the file";
    EXPECT_EQ(app.stopWith(SIGTERM), 0);
}

// A second long press of the card while its editor is open brings that window back as it was:
// the rectangle written back is still a mark that Ctrl+Z takes back, and Ctrl+S then writes
// the picture without it.
TEST(EditorEndToEnd, opening_the_picture_again_keeps_its_marks_and_their_undo) {
    requireDisplay();
    X11Lock lock;
    ASSERT_FALSE(runTool("xdotool", {"version"}).isEmpty()) << "xdotool is not installed";
    RunningApp app("editor-again");
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString card = openEditorFromACard(app, picture);
    ASSERT_FALSE(card.isEmpty()) << "the picture did not hang";
    ASSERT_FALSE(editorWindow().isEmpty());
    drawARectangle(describeWindow(editorWindow().split('\n').first().toUInt()).geometry);
    runTool("xdotool", {"key", "ctrl+s"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !samePixels(card, picture); }, 5000))
        << "the rectangle did not reach the file";

    // The line went up while the pointer drew; a rest at the top edge brings it down, and the
    // card is pressed again.
    const quint32 panel = app.waitForPanel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !describeWindow(panel).viewable; }, 3000));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (int y = 200; y >= 0; y -= 20) {
        movePointer(screen.center().x(), y);
        QTest::qWait(30);
    }
    ASSERT_TRUE(app.waitForLog("Notch brought the line down"))
        << RunningApp::readFile(app.dataFolder() + "/logs/Quillane.log").toStdString();
    QTest::qWait(400);
    longPressTheCard();
    QTest::qWait(800);
    runTool("xdotool", {"key", "ctrl+z"});
    QTest::qWait(300);
    runTool("xdotool", {"key", "ctrl+s"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return samePixels(card, picture); }, 5000))
        << "the rectangle could not be taken back";
    EXPECT_EQ(app.stopWith(SIGTERM), 0);
}

// On a screen of 1280x800 the editor's whole frame, the window manager's title bar and
// borders included, stays 12 pt above the screen's bottom.
TEST(EditorEndToEnd, the_whole_editor_frame_fits_a_small_screen) {
    requireDisplay();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    if (screen.size() != QSize(1280, 800))
        GTEST_SKIP() << "needs the small-screen session: QUILLANE_SESSION_SHAPE=small-screen scripts/test";
    X11Lock lock;
    RunningApp app("editor-small-screen");
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_FALSE(openEditorFromACard(app, picture).isEmpty()) << "the picture did not hang";
    ASSERT_FALSE(editorWindow().isEmpty());
    const quint32 id = editorWindow().split('\n').first().toUInt();
    const WindowInfo window = describeWindow(id);
    const QMargins extents = frameExtents(id);
    ASSERT_GE(extents.top(), 0) << "the window manager gave no frame extents";
    EXPECT_GT(extents.top(), 0) << "openbox draws a title bar";
    const int frameBottom = window.geometry.bottom() + 1 + extents.bottom();
    EXPECT_LE(frameBottom, screen.bottom() + 1 - 12) << "client " << window.geometry.top() << "+"
                                                      << window.geometry.height() << ", frame bottom "
                                                      << frameBottom;
    EXPECT_EQ(app.stopWith(SIGTERM), 0);
}

} // namespace
