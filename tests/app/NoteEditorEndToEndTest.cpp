// The note editor in the running program: the rope's "+" opens it with the keyboard in the
// note, keys typed through XTest land in it (a list goes on with Return), Ctrl+S hangs the note
// and writes Notes.json; Esc writes nothing. A note card opens its note over itself, and on
// close the window that had the keyboard before gets it back. Through a real input method, pinyin
// composes Chinese and only the committed text reaches the note.
#include "app/InputMethodDaemon.h"
#include "app/LineOnScreen.h"
#include "app/RunningApp.h"
#include "core/NoteStore.h"
#include "support/PointerMotion.h"
#include "support/X11Peer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::test;

namespace {

// Notes hang in Notes.json before the program starts.
void hangNotes(RunningApp& app, const QStringList& texts) {
    QList<NoteStore::Entry> entries;
    for (const QString& text : texts) {
        Note note;
        note.text = text;
        entries.append({Payload::note(note), Origin(std::nullopt), QUuid::createUuid()});
    }
    RunningApp::writeFile(app.dataFolder() + "/Notes.json", NoteStore::encode(entries));
}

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

    // The visible note panel's X window, once it shows; 0 when it does not.
    static quint32 waitForNotePanel(int ms = 3000) {
        quint32 found = 0;
        (void)QTest::qWaitFor(
            [&] {
                found = runTool("xdotool", {"search", "--onlyvisible", "--name", "^Quillane note$"})
                            .section('\n', 0, 0)
                            .toUInt();
                return found != 0;
            },
            ms);
        return found;
    }

    static bool notePanelGone() {
        return QTest::qWaitFor(
            [] { return runTool("xdotool", {"search", "--onlyvisible", "--name", "^Quillane note$"}).isEmpty(); },
            3000);
    }

    // Brings the notes deck down and finds its cards (panel coordinates).
    static QList<QRect> showNoteCards(RunningApp& app, quint32 line) {
        if (!app.waitForLog("App launched"))
            return {};
        runTool("xdotool", {"key", "ctrl+alt+n"});
        QTest::qWait(1200);
        return sweepForCards(line);
    }

    X11Lock lock;
};

// The colour the screen shows at a point, read from the root window as any program sees it.
QColor screenPixel(QPoint at) {
    return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
}

enum class WayIn { longPress, zoomCorner, menuEdit };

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

class NoteCardInTheProgram : public NoteEditorInTheProgram, public ::testing::WithParamInterface<WayIn> {};

// The panel's top-left corner lands on the card's: the line panel's top-left plus the card's
// rectangle in it. The card hangs well inside the screen, so the 8 pt margins move nothing.
TEST_P(NoteCardInTheProgram, the_note_opens_over_its_card) {
    RunningApp app("note-card");
    hangNotes(app, {QStringLiteral("Over the card\n- [ ] here")});
    app.start();
    const quint32 line = app.waitForPanel();
    ASSERT_NE(line, 0u);
    const QList<QRect> cards = showNoteCards(app, line);
    ASSERT_EQ(cards.size(), 1) << "the note card never took clicks";
    const std::optional<QRect> card = cards.first();
    const QRect panel = describeWindow(line).geometry;
    const QRect onScreen = card->translated(panel.topLeft());
    const QPoint expected = panel.topLeft() + card->topLeft();
    // Below the card, still within the line's panel, where the note's toolbar will be.
    const QPoint toolbar = expected + QPoint(160, 222);
    ASSERT_TRUE(panel.contains(toolbar)) << "the line panel should lie under part of the note";
    const QColor lineThere = screenPixel(toolbar);

    switch (GetParam()) {
    case WayIn::longPress:
        glideTo(onScreen.center() + QPoint(40, 0));
        runTool("xdotool", {"mousedown", "1"});
        QTest::qWait(800);
        runTool("xdotool", {"mouseup", "1"});
        break;
    case WayIn::zoomCorner:
        glideTo(onScreen.topRight() + QPoint(-8, 8));
        runTool("xdotool", {"click", "1"});
        break;
    case WayIn::menuEdit:
        glideTo(onScreen.center() + QPoint(40, 0));
        runTool("xdotool", {"click", "3"});
        QTest::qWait(500);
        // The note's menu begins Copy, Edit.
        runTool("xdotool", {"key", "Down", "Down", "Return"});
        break;
    }
    const quint32 note = waitForNotePanel();
    ASSERT_NE(note, 0u) << "the note panel did not open";
    const QRect placed = describeWindow(note).geometry;
    EXPECT_EQ(placed.size(), QSize(320, 236));
    EXPECT_LE((placed.topLeft() - expected).manhattanLength(), 2)
        << "placed at " << placed.x() << "," << placed.y() << ", the card's corner at " << expected.x() << ","
        << expected.y();
    // The screen shows the note panel there, not the line's panel over it.
    QTest::qWait(300);
    const QColor shown = screenPixel(toolbar);
    EXPECT_GT(std::abs(shown.lightness() - lineThere.lightness()), 60)
        << "the note panel is hidden beneath the line (" << shown.name().toStdString() << ")";
    runTool("xdotool", {"key", "Escape"});
    EXPECT_TRUE(notePanelGone());
}

// The last of eight notes hangs near the right edge: the panel keeps 8 pt inside the screen
// there, still level with the card's top.
TEST_F(NoteEditorInTheProgram, a_card_by_the_right_edge_opens_its_note_inside_the_screen) {
    RunningApp app("note-card-edge");
    QStringList texts;
    for (int i = 1; i <= 8; ++i)
        texts.append(QStringLiteral("Note %1").arg(i));
    hangNotes(app, texts);
    app.start();
    const quint32 line = app.waitForPanel();
    ASSERT_NE(line, 0u);
    const QList<QRect> cards = showNoteCards(app, line);
    ASSERT_FALSE(cards.isEmpty()) << "no note card took clicks";
    const QRect panel = describeWindow(line).geometry;
    const QRect last = cards.last().translated(panel.topLeft());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int rightmostLeft = screen.right() + 1 - 8 - 320;
    ASSERT_GT(last.left(), rightmostLeft) << "the last card should hang too far right for the panel";
    glideTo(last.center());
    runTool("xdotool", {"click", "3"});
    QTest::qWait(500);
    runTool("xdotool", {"key", "Down", "Down", "Return"});
    const quint32 note = waitForNotePanel();
    ASSERT_NE(note, 0u) << "the note panel did not open";
    const QRect placed = describeWindow(note).geometry;
    EXPECT_EQ(placed.left(), rightmostLeft);
    EXPECT_LE(std::abs(placed.top() - last.top()), 1) << placed.top() << " against the card's " << last.top();
    runTool("xdotool", {"key", "Escape"});
    EXPECT_TRUE(notePanelGone());
}

INSTANTIATE_TEST_SUITE_P(WaysIn, NoteCardInTheProgram,
                         ::testing::Values(WayIn::longPress, WayIn::zoomCorner, WayIn::menuEdit),
                         [](const ::testing::TestParamInfo<WayIn>& info) {
                             switch (info.param) {
                             case WayIn::longPress: return std::string("long_press");
                             case WayIn::zoomCorner: return std::string("zoom_corner");
                             case WayIn::menuEdit: return std::string("menu_edit");
                             }
                             return std::string();
                         });

// Another program's window has the keyboard; the note panel takes it (typed keys land in the
// note, none reach the other window) and, closed by Esc or saved by Ctrl+S, hands it back.
TEST_F(NoteEditorInTheProgram, closing_the_note_gives_the_keyboard_back) {
    for (const char* closing : {"Escape", "ctrl+s"}) {
        // Away from the top of the screen, where the last round left it: a pointer resting there
        // as the program starts brings the line down by itself, and the shortcut puts it away.
        movePointer(960, 900);
        RunningApp app(QStringLiteral("note-focus-%1").arg(closing).remove('+'));
        app.start();
        X11Peer other;
        ASSERT_TRUE(other.openWindow("scratch", "PeerScratch")) << "the other window did not get the keyboard";
        openFromThePlus(app);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !other.hasFocus(); }, 3000))
            << closing << ": the note panel did not take the keyboard";
        EXPECT_NE(other.activeWindow(), other.window()) << closing;
        // The keys of the way in (the modifiers of the notes shortcut) went to the other window.
        const qsizetype keysBefore = other.keyPresses().size();
        const QString words = QStringLiteral("kept %1").arg(closing).remove('+');
        runTool("xdotool", {"type", "--delay", "30", words});
        QTest::qWait(300);
        EXPECT_EQ(other.keyPresses().size(), keysBefore) << closing << ": typed keys reached the other window";

        runTool("xdotool", {"key", closing});
        EXPECT_TRUE(notePanelGone()) << closing;
        EXPECT_TRUE(QTest::qWaitFor([&] { return other.hasFocus() && other.activeWindow() == other.window(); }, 3000))
            << closing << ": the keyboard did not come back";
        EXPECT_EQ(other.inputFocus(), other.window()) << closing;
        runTool("xdotool", {"type", "z"});
        EXPECT_TRUE(QTest::qWaitFor([&] { return other.keyPresses().size() > keysBefore; }, 2000))
            << closing << ": keys after the close did not reach the other window";
        const auto written = [&] {
            return RunningApp::readFile(app.dataFolder() + "/Notes.json").contains(words.toUtf8());
        };
        if (QByteArray(closing) == "ctrl+s")
            EXPECT_TRUE(QTest::qWaitFor(written, 3000)) << "the typed keys were not saved in the note";
        else
            EXPECT_FALSE(written()) << "Esc wrote the note";
        other.closeWindow();
    }
}

// Through IBus and its pinyin engine: typed letters compose, Esc while composing belongs to the
// input method (the note stays open), a space commits the characters, and only they are saved.
TEST_F(NoteEditorInTheProgram, an_input_method_composes_chinese_into_the_note) {
    RunningApp app("note-input-method");
    InputMethodDaemon inputMethod(app.environment());
    ASSERT_TRUE(inputMethod.isReady()) << "ibus-daemon with its pinyin engine did not start";
    app.start({"QT_IM_MODULE=ibus"});
    openFromThePlus(app);
    runTool("xdotool", {"type", "--delay", "60", "nihao"});
    QTest::qWait(500);
    runTool("xdotool", {"key", "Escape"});
    QTest::qWait(500);
    EXPECT_NE(waitForNotePanel(500), 0u) << "Esc while composing reached the note and closed it";
    runTool("xdotool", {"type", "--delay", "60", "nihao"});
    QTest::qWait(500);
    runTool("xdotool", {"key", "space"});
    QTest::qWait(500);
    runTool("xdotool", {"key", "ctrl+s"});
    EXPECT_TRUE(notePanelGone());
    const auto saved = [&] { return QString::fromUtf8(RunningApp::readFile(app.dataFolder() + "/Notes.json")); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return saved().contains(QStringLiteral("你好")); }, 3000))
        << saved().toStdString();
    EXPECT_FALSE(saved().contains(QStringLiteral("nihao"))) << "the composition's letters reached the note";
}
