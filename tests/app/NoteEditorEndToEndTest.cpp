// The note editor in the running program: the rope's "+" opens it with the keyboard in the
// note, keys typed through XTest land in it (a list goes on with Return), Ctrl+S hangs the note
// and writes Notes.json; Esc writes nothing.
#include "app/RunningApp.h"
#include "support/PointerMotion.h"
#include "support/X11Peer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::test;

namespace {

class NoteEditorInTheProgram : public ::testing::Test {
protected:
    void SetUp() override {
        requireDisplay();
        ASSERT_FALSE(runTool("xdotool", {"version"}).isEmpty()) << "xdotool is not installed";
        movePointer(960, 900);
    }

    // Shows the notes deck and presses the rope's "+" the way a mouse does.
    void openFromThePlus(RunningApp& app) {
        ASSERT_NE(app.waitForPanel(), 0u);
        ASSERT_TRUE(app.waitForLog("App launched"));
        runTool("xdotool", {"key", "ctrl+alt+n"});
        QTest::qWait(1200);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const int x = screen.center().x() - 20;
        for (int y = 80; y >= 16; y -= 4) {
            movePointer(x, y);
            QTest::qWait(30);
        }
        QTest::qWait(600);
        runTool("xdotool", {"click", "1"});
        ASSERT_TRUE(QTest::qWaitFor([] { return !runTool("xdotool", {"search", "--name", "^Quillane note$"}).isEmpty(); },
                                    3000))
            << "the note panel did not open";
        QTest::qWait(400);
    }

    X11Lock lock;
};

} // namespace

TEST_F(NoteEditorInTheProgram, the_plus_opens_a_note_that_typing_fills_and_ctrl_s_saves) {
    RunningApp app("note-plus");
    app.start();
    openFromThePlus(app);
    runTool("xdotool", {"type", "--delay", "30", "--", "- [ ] eggs"});
    runTool("xdotool", {"key", "Return"});
    runTool("xdotool", {"type", "--delay", "30", "milk"});
    runTool("xdotool", {"key", "ctrl+s"});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return RunningApp::readFile(app.dataFolder() + "/Notes.json").contains("- [ ] eggs\\n- [ ] milk"); }, 3000))
        << RunningApp::readFile(app.dataFolder() + "/Notes.json").toStdString();
}

TEST_F(NoteEditorInTheProgram, esc_closes_the_note_without_writing) {
    RunningApp app("note-esc");
    app.start();
    openFromThePlus(app);
    runTool("xdotool", {"type", "--delay", "30", "not kept"});
    runTool("xdotool", {"key", "Escape"});
    EXPECT_TRUE(QTest::qWaitFor([] { return runTool("xdotool", {"search", "--onlyvisible", "--name", "^Quillane note$"}).isEmpty(); },
                                3000));
    QTest::qWait(500);
    EXPECT_FALSE(RunningApp::readFile(app.dataFolder() + "/Notes.json").contains("not kept"));
}
