// Every popover, panel, sheet and bar of the note editor, the image editor and the settings'
// licence, built for real in English and in Chinese and shown on the X display: each text they
// show, laid out again in the font and the room its widget gives it, fits (one line not wider
// than its room, wrapped text not taller and not broken inside a word).
#include "core/Localization.h"
#include "core/Note.h"
#include "editor/EditorToolbar.h"
#include "editor/EditorWindowController.h"
#include "editor/ImageEditor.h"
#include "editor/StyleDrawer.h"
#include "notes/NoteDraft.h"
#include "notes/NoteEditorView.h"
#include "notes/RecordingPanel.h"
#include "notes/ReminderPicker.h"
#include "settings/AboutPage.h"
#include "support/TextFit.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

using namespace quillane;
using quillane::test::TextFit;

namespace {

// The texts of a widget as the user meets it: shown, polished and laid out.
QStringList cutWhenShown(QWidget& widget) {
    widget.show();
    // A widget that isn't exposed before Qt's default wait runs out comes back as a one-line list,
    // so it fails the test like a cut text. An empty list would have read as everything fitting.
    if (!QTest::qWaitForWindowExposed(&widget))
        return {QStringLiteral("the widget never showed")};
    return TextFit::cutTexts(&widget);
}

Note::Recording take() {
    return {QStringLiteral("5F0E1A52-2C1B-4A4B-9B43-0C2D1C3C4E5F.m4a"), 75, QList<int>(20, 60)};
}

QStringList reminderPicker(const std::function<void(NoteDraft&)>& arrange) {
    NoteDraft draft;
    // The draft is arranged before the picker is built on it, so the picker starts out in that
    // state. It takes a pointer, so the draft is declared first and outlives it.
    arrange(draft);
    ReminderPicker picker(&draft);
    return cutWhenShown(picker);
}

QStringList recordingPanel(bool withTake, const std::function<void(RecordingPanel&)>& press) {
    NoteDraft draft;
    if (withTake)
        draft.setRecording(take());
    RecordingPanel panel(&draft);
    // The presses come after the panel is built and before it is shown, so what gets measured is
    // the state they lead to, such as a question waiting for its answer.
    press(panel);
    return cutWhenShown(panel);
}

QStringList noteEditor() {
    NoteDraft draft;
    draft.setText(QStringLiteral("Buy milk"));
    NoteEditorView editor(&draft, [](std::optional<Note>) {});
    return cutWhenShown(editor);
}

// The licence sheet runs its own loop: it is read while it shows, then closed.
QStringList licenceSheet() {
    AboutPage page;
    QStringList cut;
    // Queued before showLicence(), since that call doesn't return while the sheet is open: the
    // zero timer fires inside the sheet's own loop, so reading and closing the sheet both have to
    // happen in this lambda.
    QTimer::singleShot(0, &page, [&] {
        QDialog* sheet = page.licenceSheet();
        if (!sheet || !QTest::qWaitForWindowExposed(sheet)) {
            cut.append(QStringLiteral("the licence sheet never showed"));
            // A sheet that exists is still closed on this path, or showLicence() below would go on
            // waiting in its loop.
            if (sheet)
                sheet->reject();
            return;
        }
        cut += TextFit::cutTexts(sheet);
        auto* text = sheet->findChild<QPlainTextEdit*>(QStringLiteral("licenceText"));
        if (text->horizontalScrollBar()->maximum() > 0)
            cut.append(QStringLiteral("the licence text scrolls sideways"));
        for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
            const QTextLayout& layout = *block.layout();
            for (const QString& broken : TextFit::brokenWords(layout))
                cut.append(QStringLiteral("the licence text breaks at %1").arg(broken));
            for (int i = 0; i < layout.lineCount(); ++i)
                if (layout.lineAt(i).naturalTextWidth() > layout.lineAt(i).width() + 0.5)
                    cut.append(QStringLiteral("the licence text runs past its edge: %1").arg(block.text()));
        }
        // Ends the sheet's loop, so showLicence() returns and `cut`, filled through the reference,
        // can be handed back.
        sheet->accept();
    });
    page.showLicence();
    return cut;
}

// The image editor's bars and its style drawer with `tool` chosen, on a real PNG.
QStringList imageEditor(EditorTool tool) {
    // The folder is deleted when this function returns, which is why the window is closed and its
    // controller waited for at the end.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    if (!picture.save(path))
        return {QStringLiteral("no picture to edit")};
    ImageEditor::shared().open(QUrl::fromLocalFile(path));
    EditorWindowController* controller = ImageEditor::shared().controller(path);
    if (!controller || !QTest::qWaitForWindowExposed(controller->window()))
        return {QStringLiteral("the editor never showed")};
    controller->select(tool);
    QStringList cut = TextFit::cutTexts(controller->window());
    controller->saved = true;
    controller->window()->close();
    // Turns the event loop for up to 2 seconds until the shared editor, which outlives this call,
    // has let go of the controller for this path.
    QTest::qWaitFor([&] { return ImageEditor::shared().controller(path) == nullptr; }, 2000);
    return cut;
}

// One thing to check: the name goes into the failure message, and the function builds the widget
// afresh and returns its cut texts, none when all fit.
struct Surface {
    const char* name;
    std::function<QStringList()> cutTexts;
};

// Built once, yet usable for both languages, because it holds functions and not widgets: each call
// makes its widgets under the language set at that moment.
const QList<Surface>& surfaces() {
    static const QList<Surface> all{
        {"reminder picker, no reminder", [] { return reminderPicker([](NoteDraft&) {}); }},
        {"reminder picker, every month",
         [] {
             return reminderPicker([](NoteDraft& d) {
                 d.setReminder(QDateTime::currentDateTimeUtc().addDays(3), Note::RepeatRule::monthly);
             });
         }},
        {"reminder picker, rung",
         [] {
             return reminderPicker([](NoteDraft& d) {
                 d.setReminder(QDateTime::currentDateTimeUtc().addDays(1), std::nullopt);
                 d.setRemindFired(true);
             });
         }},
        {"recording panel, no take", [] { return recordingPanel(false, [](RecordingPanel&) {}); }},
        {"recording panel, a take", [] { return recordingPanel(true, [](RecordingPanel&) {}); }},
        {"recording panel, replace asked", [] { return recordingPanel(true, [](RecordingPanel& p) { p.pressRecord(); }); }},
        {"recording panel, removal asked", [] { return recordingPanel(true, [](RecordingPanel& p) { p.pressRemove(); }); }},
        {"recording panel, take removed",
         [] {
             return recordingPanel(true, [](RecordingPanel& p) {
                 p.pressRemove();
                 p.pressConfirm();
             });
         }},
        {"note editor", noteEditor},
        {"licence sheet", licenceSheet},
        {"image editor, crop", [] { return imageEditor(EditorTool::crop); }},
        {"image editor, text", [] { return imageEditor(EditorTool::text); }},
        {"image editor, rectangle", [] { return imageEditor(EditorTool::rectangle); }},
        {"image editor, mosaic", [] { return imageEditor(EditorTool::mosaic); }},
    };
    return all;
}

class Texts : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here makes GoogleTest skip the test body, so without a display no
        // widget is shown.
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "run inside the test session (scripts/test)";
    }
    // Also runs after a failed test, so the chosen language doesn't leak into later ones.
    void TearDown() override { Localization::setLanguage(Localization::Language::system); }

    TextFit::DesktopFont desktopFont;
};

} // namespace

TEST_F(Texts, every_text_of_the_editors_popovers_and_sheets_fits_in_english_and_in_chinese) {
    for (const auto language : {Localization::Language::english, Localization::Language::zhHans}) {
        // Set before any surface is built. The 14 surfaces are gone through once in each of the 2
        // languages, 28 checks in all, and EXPECT lets the rest go on after one fails.
        Localization::setLanguage(language);
        for (const Surface& surface : surfaces())
            EXPECT_EQ(surface.cutTexts().join(u'\n').toStdString(), "")
                << surface.name << " in " << Localization::rawName(language).toStdString();
    }
}

TEST_F(Texts, the_reminder_and_recording_headers_are_in_chinese) {
    Localization::setLanguage(Localization::Language::zhHans);
    NoteDraft draft;
    ReminderPicker picker(&draft);
    EXPECT_EQ(picker.statusText(), QStringLiteral("未设置"));
    RecordingPanel panel(&draft);
    QStringList shown;
    // findChildren() searches the whole tree below the panel, so the header is found however
    // deeply it is nested.
    for (const QLabel* label : panel.findChildren<QLabel*>())
        shown.append(label->text());
    EXPECT_TRUE(shown.contains(QStringLiteral("录音"))) << shown.join(u'|').toStdString();
}
