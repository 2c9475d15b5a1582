// The note panel on a real X desktop, with real key presses and clicks: Ctrl+S saves whatever
// holds the keyboard, an open popover included, and a click on another toolbar button while a
// popover is open closes the popover and does what that button does; the recording button stops
// a take with its popover open.
#include "notes/EditorButton.h"
#include "core/RecordingStore.h"
#include "notes/NoteDraft.h"
#include "notes/NoteEditorView.h"
#include "notes/NotePopover.h"
#include "notes/NoteRecorder.h"
#include "notes/NoteWindow.h"
#include "notes/RecordingPanel.h"
#include "notes/ReminderPicker.h"
#include "notes/TintSwatches.h"

#include "support/PointerMotion.h"
#include "support/X11Peer.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace quillane {
namespace {

using test::waitUntil;

// One note panel as the note controller makes it, its ending recorded instead of acted on.
struct Panel {
    NoteDraft* draft = new NoteDraft;
    std::optional<std::optional<Note>> ending;
    NoteEditorView* editor = nullptr;
    std::unique_ptr<NoteWindow> window;

    explicit Panel(const QString& text) {
        draft->setText(text);
        editor = new NoteEditorView(draft, [this](std::optional<Note> note) { ending = note; });
        window = std::make_unique<NoteWindow>(editor);
        draft->setParent(window.get());
        window->move(600, 300);
        window->present();
    }

    bool hasKeyboard() const { return window->isActiveWindow(); }

    NotePopover* popover() const {
        NotePopover* open = editor->openPopover();
        return open && open->isVisible() ? open : nullptr;
    }

    // Which popover shows: "reminder", "tint", "recording", or empty for none.
    QString shownPopover() const {
        const NotePopover* open = popover();
        if (!open)
            return {};
        if (open->findChild<ReminderPicker*>())
            return QStringLiteral("reminder");
        if (open->findChild<TintSwatches*>())
            return QStringLiteral("tint");
        return QStringLiteral("recording");
    }

    void click(const QString& button) const {
        const EditorButton* target = editor->button(button);
        ASSERT_NE(target, nullptr) << qPrintable(button);
        const QPoint at = target->mapToGlobal(target->rect().center());
        ASSERT_TRUE(test::movePointer(at.x(), at.y()));
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
    }

    void open(const QString& name) const {
        click(name);
        ASSERT_TRUE(waitUntil([&] { return shownPopover() == name; })) << "the " << qPrintable(name) << " popover";
    }
};

void pressCtrlS() { QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+s")}); }

class NoteEditorKeysTest : public ::testing::Test {
protected:
    void SetUp() override { test::requireDisplay(); }

    test::X11Lock lock;
};

TEST_F(NoteEditorKeysTest, ctrl_s_saves_the_tidied_note_with_or_without_a_popover_open) {
    for (const char* popover : {"", "reminder", "tint"}) {
        SCOPED_TRACE(popover);
        Panel panel(QStringLiteral("milk  \nbread\t"));
        ASSERT_TRUE(waitUntil([&] { return panel.hasKeyboard(); }));
        if (*popover)
            panel.open(QLatin1String(popover));

        pressCtrlS();
        ASSERT_TRUE(waitUntil([&] { return panel.ending.has_value(); })) << "nothing was saved";
        ASSERT_TRUE(panel.ending->has_value()) << "closed without saving";
        EXPECT_EQ((*panel.ending)->text, QStringLiteral("milk\nbread"));
    }
}

struct ClickCase {
    const char* name;
    const char* open;
    const char* clicked;
    const char* shownAfter;
    bool textChanges;
    bool saves;
};

TEST_F(NoteEditorKeysTest, a_click_on_another_toolbar_button_closes_the_popover_and_acts_at_once) {
    const ClickCase cases[] = {
        {"the tint button opens its popover in place of the reminder's", "reminder", "tint", "tint", false, false},
        {"the reminder button opens its popover in place of the tints'", "tint", "reminder", "reminder", false, false},
        {"a list button marks the line", "tint", "bullet", "", true, false},
        {"the bold button marks the text", "reminder", "bold", "", true, false},
        {"Save saves", "tint", "save", "", false, true},
        {"the popover's own button only closes it", "tint", "tint", "", false, false},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        Panel panel(QStringLiteral("milk"));
        ASSERT_TRUE(waitUntil([&] { return panel.hasKeyboard(); }));
        panel.open(QLatin1String(c.open));

        panel.click(QLatin1String(c.clicked));
        const QString shownAfter = QLatin1String(c.shownAfter);
        EXPECT_TRUE(waitUntil([&] {
            return panel.shownPopover() == shownAfter && (!c.textChanges || panel.draft->text() != QLatin1String("milk")) &&
                   panel.ending.has_value() == c.saves;
        })) << "shows \"" << qPrintable(panel.shownPopover()) << "\", text \"" << qPrintable(panel.draft->text())
            << "\", saved " << panel.ending.has_value();
        // Nothing more comes of the click: no second action, no popover opening again.
        waitUntil([] { return false; }, 300);
        EXPECT_EQ(panel.shownPopover(), shownAfter);
        if (!c.textChanges)
            EXPECT_EQ(panel.draft->text(), QStringLiteral("milk"));
    }
}

// During a take the toolbar's recording button stops it and keeps it on the note, with its
// popover open: the press that closes the popover is the button's too, and the popover opens
// again on the kept take.
TEST_F(NoteEditorKeysTest, the_recording_button_stops_a_take_with_its_popover_open) {
    ASSERT_TRUE(RecordingStore::prepare());
    Panel panel(QStringLiteral("milk"));
    ASSERT_TRUE(waitUntil([&] { return panel.hasKeyboard(); }));
    panel.open(QStringLiteral("recording"));
    auto* recording = panel.popover()->findChild<RecordingPanel*>();
    ASSERT_NE(recording, nullptr);
    recording->pressRecord();
    ASSERT_TRUE(waitUntil([] { return NoteRecorder::shared().isRecording() && NoteRecorder::shared().currentTime() >= 0.3; },
                          20000))
        << "no take started";

    panel.click(QStringLiteral("recording"));
    EXPECT_TRUE(waitUntil([&] { return !NoteRecorder::shared().isRecording() && panel.draft->recording(); }))
        << "the take went on";
    EXPECT_TRUE(waitUntil([&] { return panel.shownPopover() == QLatin1String("recording"); }))
        << "the popover did not stay open";
    NoteRecorder::shared().cancel();
}

} // namespace
} // namespace quillane

namespace quillane {
namespace {

// The recording button's help says what the note holds from the moment the editor opens.
TEST(NoteEditorRecordingButton, its_help_names_the_recording_a_note_opens_with) {
    for (const bool withTake : {true, false}) {
        auto* draft = new NoteDraft;
        if (withTake)
            draft->setRecording(Note::Recording{QStringLiteral("take.m4a"), 3, {}});
        NoteEditorView editor(draft, [](std::optional<Note>) {});
        draft->setParent(&editor);
        const EditorButton* button = editor.button(QStringLiteral("recording"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), withTake ? QStringLiteral("Recording") : QStringLiteral("Record"));
        draft->setRecording(withTake ? std::nullopt : std::optional(Note::Recording{QStringLiteral("t.m4a"), 1, {}}));
        EXPECT_EQ(button->toolTip(), withTake ? QStringLiteral("Record") : QStringLiteral("Recording"));
    }
}

} // namespace
} // namespace quillane

namespace quillane {
namespace {

TEST(NoteEditorCalendar, esc_in_the_reminder_calendar_cancels_the_note_as_anywhere_else) {
    test::requireDisplay();
    test::X11Lock lock;
    Panel panel(QStringLiteral("a note with a day to keep"));
    // Pressed without the pointer: the test is of the calendar's Esc, not of the press.
    auto* reminder = const_cast<EditorButton*>(panel.editor->button(QStringLiteral("reminder")));
    ASSERT_NE(reminder, nullptr);
    reminder->click();
    ASSERT_TRUE(waitUntil([&] { return panel.shownPopover() == QLatin1String("reminder"); }));
    auto* picker = panel.popover()->findChild<ReminderPicker*>();
    ASSERT_NE(picker, nullptr);
    picker->dateButton()->click();
    NotePopover* calendar = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* popover = qobject_cast<NotePopover*>(window);
                popover && popover->isVisible() && popover->findChild<QCalendarWidget*>())
                calendar = popover;
        return calendar != nullptr;
    }));
    QTest::keyClick(calendar->findChild<QCalendarWidget*>(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return panel.ending.has_value(); })) << "Esc in the calendar did nothing";
    EXPECT_EQ(panel.ending.value_or(std::optional<Note>(Note{})), std::nullopt) << "cancelled, not saved";
}

} // namespace
} // namespace quillane
