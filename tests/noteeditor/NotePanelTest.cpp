// The note panel on the X desktop with a real line and Notes.json: it takes the keyboard,
// saves with Ctrl+S, cancels with Esc, writes nothing for a blank note, keeps exactly the takes
// the saved note names, is placed inside the screen and logs its drag.
#include "core/Line.h"
#include "core/NoteStore.h"
#include "core/RecordingStore.h"
#include "notes/EditorButton.h"
#include "notes/NoteController.h"
#include "notes/NoteTextView.h"
#include "support/LogLines.h"
#include "platform/StoreWriter.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::test;

namespace {

// Drives the shared note controller through its real window, with the store, its writer and the
// take files on disk. The fixture begins with no notes file and a new line. A test that types
// opens the editor first and waits until the text view has the focus, since keys are sent to
// whichever widget has it. Saving or finishing ends the editing, after which the line, the stored
// bytes and the take files are compared. Takes are written as real files because the checks ask
// whether they still exist.
QString takeFile(const QString& name) {
    RecordingStore::prepare();
    QFile file(*RecordingStore::pathOf(name));
    file.open(QIODevice::WriteOnly);
    file.write("take");
    return file.fileName();
}

// Takes left on disk are not removed by the fixture, so a fresh UUID keeps one test's files apart
// from another's.
QString newTakeName() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + ".m4a"; }

class Panel : public ::testing::Test {
protected:
    // The notes file goes before the line is built, so nothing an earlier test stored is there
    // when it starts. A missing display is a fatal failure, which makes gtest skip the test body.
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "run inside the test session (scripts/test)";
        QFile::remove(NoteStore::shared().url());
        line = std::make_unique<Line>();
        controller.setLine(line.get());
    }
    // The controller outlives the fixture, so its window is closed and the line detached before
    // the fixture destroys that line.
    void TearDown() override {
        controller.close();
        controller.setLine(nullptr);
    }
    // Stops at the first step that fails: with no window there is nothing to wait for. An active
    // window may not have handed the focus to its text view yet, so that is waited for separately.
    bool opened() {
        return controller.window() && QTest::qWaitForWindowActive(controller.window()) &&
               QTest::qWaitFor([this] { return QApplication::focusWidget() == controller.editor()->textView(); });
    }
    // A file that does not exist reads as empty, which is how a test sees that nothing was
    // written.
    QByteArray storedNotes() const {
        StoreWriter::shared().flush(); // what the line handed the writer is on disk
        QFile file(NoteStore::shared().url());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Meant for an empty line: the card is read back as the first note, which is sure to be the
    // one just hung only if there are no others.
    Tolped hungNote(const Note& note) {
        line->hang(note);
        return line->notes().first();
    }

    NoteController& controller = NoteController::shared();
    std::unique_ptr<Line> line;
};

} // namespace

TEST_F(Panel, a_new_note_takes_the_keyboard_and_ctrl_s_saves_it) {
    controller.newNote();
    ASSERT_TRUE(opened());
    QTest::keyClicks(QApplication::focusWidget(), "Buy milk");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(controller.window());
    ASSERT_EQ(line->notes().size(), 1);
    EXPECT_EQ(line->notes().first().payload.asNote()->note.text, "Buy milk");
    EXPECT_TRUE(storedNotes().contains("Buy milk"));
}

// Spaces, a line break and a tab make the text non-empty, yet the note still counts as blank, so
// save() adds nothing to the line or the file.
TEST_F(Panel, esc_and_a_blank_note_write_nothing) {
    controller.newNote();
    ASSERT_TRUE(opened());
    QTest::keyClicks(QApplication::focusWidget(), "draft");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(controller.window());
    controller.newNote();
    ASSERT_TRUE(opened());
    QTest::keyClicks(QApplication::focusWidget(), "   ");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), "\t ");
    controller.editor()->save();
    EXPECT_TRUE(line->notes().isEmpty());
    EXPECT_TRUE(storedNotes().isEmpty());
}

// The key goes to a separate top-level window. An Esc shortcut that reached across the whole
// application would close the panel here.
TEST_F(Panel, esc_elsewhere_in_the_app_leaves_the_note_open) {
    controller.newNote();
    ASSERT_TRUE(opened());
    QWidget other;
    other.show();
    QTest::keyClick(&other, Qt::Key_Escape);
    EXPECT_TRUE(controller.window());
}

// Adopting the second take deletes the first at once, as no stored note names it. The original is
// given up by the save, when the stored note moves on to the second.
TEST_F(Panel, a_save_keeps_exactly_the_take_the_note_names) {
    const QString original = newTakeName(), first = newTakeName(), second = newTakeName();
    takeFile(original);
    Note note;
    note.text = "with voice";
    note.recording = Note::Recording{original, 1, QList<int>(20, 5)};
    const Tolped card = hungNote(note);

    // Two takes in one editing, then a save: the original and the first take go.
    controller.edit(card);
    ASSERT_TRUE(opened());
    takeFile(first);
    controller.draft()->adopt({first, 1, {}});
    takeFile(second);
    controller.draft()->adopt({second, 2, {}});
    EXPECT_FALSE(QFileInfo::exists(*RecordingStore::pathOf(first)));
    controller.editor()->save();
    EXPECT_FALSE(QFileInfo::exists(*RecordingStore::pathOf(original)));
    EXPECT_TRUE(QFileInfo::exists(*RecordingStore::pathOf(second)));
    EXPECT_EQ(line->notes().first().payload.asNote()->note.recording->name, second);

    // A take recorded, then Esc: the take goes, the note keeps its recording.
    const QString thrown = newTakeName();
    controller.edit(line->notes().first());
    ASSERT_TRUE(opened());
    takeFile(thrown);
    controller.draft()->adopt({thrown, 1, {}});
    // Finishing with no note abandons the editing: the adopted take is deleted, and the stored one
    // is left alone.
    controller.finish(std::nullopt, card.id);
    EXPECT_FALSE(QFileInfo::exists(*RecordingStore::pathOf(thrown)));
    EXPECT_TRUE(QFileInfo::exists(*RecordingStore::pathOf(second)));
}

// The reminder reaches the line while the editing is still open, but the fresh take must not go
// with it. Abandoning the editing drops that take, and a line that already named it would point at
// a missing file.
TEST_F(Panel, a_live_reminder_commit_keeps_the_stored_recording) {
    const QString stored = newTakeName(), fresh = newTakeName();
    takeFile(stored);
    Note note;
    note.text = "call";
    note.recording = Note::Recording{stored, 1, {}};
    const Tolped card = hungNote(note);
    controller.edit(card);
    ASSERT_TRUE(opened());
    takeFile(fresh);
    controller.draft()->adopt({fresh, 1, {}});
    controller.draft()->setReminder(QDateTime::currentDateTimeUtc().addDays(1), std::nullopt);
    EXPECT_EQ(line->notes().first().payload.asNote()->note.recording->name, stored);
    EXPECT_TRUE(line->notes().first().payload.asNote()->note.remindAt);
    controller.finish(std::nullopt, card.id);
    EXPECT_TRUE(QFileInfo::exists(*RecordingStore::pathOf(stored)));
    EXPECT_TRUE(storedNotes().contains(stored.toUtf8()));
}

// The save finds no card left to update, so it hangs the edited text as a new one. The adopted
// take has no file behind it, and the saved note must not name a recording that cannot be played.
TEST_F(Panel, a_save_after_the_card_was_taken_down_hangs_the_note_anew) {
    Note note;
    note.text = "keep me";
    const Tolped card = hungNote(note);
    controller.edit(card);
    ASSERT_TRUE(opened());
    QTest::keyClicks(QApplication::focusWidget(), " please");
    line->removeNote(card.id, true);
    // The card need not be gone as soon as removeNote returns, so the event loop runs until the
    // line is empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return line->notes().isEmpty(); }));
    const QString gone = newTakeName();
    controller.draft()->adopt({gone, 1, {}});  // its file never existed
    controller.editor()->save();
    ASSERT_EQ(line->notes().size(), 1);
    EXPECT_EQ(line->notes().first().payload.asNote()->note.text, "keep me please");
    EXPECT_FALSE(line->notes().first().payload.asNote()->note.recording);
}

// The frame ends at x 1920 and y 1080. With 320 by 236 and 8 points of margin, the origin may run
// from 8 to 1592 across and from 24 + 8 = 32 to 836 down. In the 200-point frame the right limit
// would be -128, so left wins with 8, while the bottom limit of -44 beats the top one.
TEST_F(Panel, the_panel_stays_eight_points_inside_the_visible_frame) {
    const QRect visible(0, 24, 1920, 1056);
    const QSize size(320, 236);
    struct Case {
        QPoint asked, placed;
    } cases[] = {
        {{100, 100}, {100, 100}},
        {{1800, 100}, {1920 - 320 - 8, 100}},
        {{-50, 0}, {8, 32}},
        {{500, 1000}, {500, 1080 - 236 - 8}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoteController::clamped(c.asked, size, visible), c.placed) << c.asked.x() << "," << c.asked.y();
    // Too small a frame: the left and bottom margins win.
    EXPECT_EQ(NoteController::clamped({50, 50}, size, QRect(0, 0, 200, 200)), QPoint(8, 200 - 8 - 236));
}

TEST_F(Panel, a_new_note_opens_centred_and_a_drag_moves_it_and_logs_y_up) {
    controller.newNote();
    ASSERT_TRUE(opened());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The middle of the frame to the pixel, not half a pixel up and left of it.
    EXPECT_EQ(controller.window()->geometry(),
              QRect(screen.x() + (screen.width() - 320) / 2, screen.y() + (screen.height() - 236) / 2, 320, 236))
        << "the test screen's visible frame has even sides";
    const QPoint before = controller.window()->pos();
    const LogSince log;
    QWidget* strip = controller.editor()->childAt(100, 10);
    ASSERT_TRUE(strip);
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(50, 10));
    // QTest::mouseMove takes no button, so the moves are built by hand with the left one held. The
    // first stays on the press point and the second goes 30 right and 20 down; together they log
    // two lines.
    QMouseEvent first(QEvent::MouseMove, QPointF(50, 10), strip->mapToGlobal(QPointF(50, 10)), Qt::NoButton,
                      Qt::LeftButton, {});
    QCoreApplication::sendEvent(strip, &first);
    QMouseEvent second(QEvent::MouseMove, QPointF(80, 30), strip->mapToGlobal(QPointF(80, 30)), Qt::NoButton,
                       Qt::LeftButton, {});
    QCoreApplication::sendEvent(strip, &second);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(80, 30));
    EXPECT_EQ(controller.window()->pos(), before + QPoint(30, 20));
    ASSERT_EQ(log.lines().size(), 2);
    const int height = QGuiApplication::primaryScreen()->geometry().height();
    // The strip has moved along with the window by now, so the drag is subtracted to get back the
    // screen point of the press.
    const QPoint grab = strip->mapToGlobal(QPoint(50, 10)) - QPoint(30, 20);
    // The log counts y upwards from the screen's bottom and gives the window's lower left corner.
    // On a screen 1080 high, a window top at 446 is logged as 1080 - 446 - 236 = 398.
    EXPECT_EQ(log.lines().first(), QStringLiteral("Note drag: screen %1,%2 -> origin %3,%4")
                                       .arg(grab.x() + 0)
                                       .arg(height - grab.y() - 0)
                                       .arg(before.x())
                                       .arg(height - before.y() - 236));
}
