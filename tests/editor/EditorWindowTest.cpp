/*
 * Drives an editor window with simulated mouse, key and wheel events, then checks the widgets, the
 * picture file, the backups folder, the clipboard, the stored styles and the log. Input goes in
 * through the canvas or the controller, and results are read back from the far end, such as a
 * pixel of the written file. Picture points count y upwards, so a check at height y reads image
 * row 600 - 1 - y. The save hook, the alert presenter, the stored styles and the application
 * palette are shared by the whole process, so the tests that change them also reset them.
 */
#include "EditorWindowFixture.h"

#include "editor/EditorAlerts.h"
#include "editor/EditorGroup.h"
#include "editor/EditorStyleStore.h"
#include "editor/EditorToolbar.h"
#include "editor/Markup.h"
#include "editor/ShapeMark.h"
#include "editor/StyleDrawer.h"
#include "editor/SystemColour.h"
#include "editor/ColourDot.h"
#include "editor/ColourLoupe.h"
#include "editor/ToolChip.h"
#include "editor/ValueSlider.h"
#include "core/Localization.h"
#include "core/QuillaneLog.h"
#include "platform/Defaults.h"
#include "support/PermissionsApply.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPaintEvent>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

namespace quillane::test {
namespace {

// Several tests check the pixel at picture point (100, 175), which is the middle of the left edge
// of the rectangle drawn here: x is 100 and y runs from 100 to 250. Moving the rectangle means
// moving those checks too.
class Window : public EditorWindowTest {
protected:
    void drawRectangle() {
        controller->select(EditorTool::rectangle);
        drag(at(100, 100), at(300, 250));
    }
};

// Answers the next modal alert with the button whose text is `answer`.
void answerAlertWith(const QString& answer) {
    // Call this before the action that raises the alert, because that action blocks until the
    // alert is answered and only the alert's own event loop can then run the timer. The text is
    // captured by value since the timer fires after this function has returned.
    QTimer::singleShot(50, [answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // With no alert up yet, another 50 ms wait is armed, and so on until one appears. An
        // action that raises no alert would leave this polling and ready to answer a later one.
        if (!box)
            return answerAlertWith(answer);
        // The text must match exactly. If no button carries it, nothing is clicked and no new wait
        // is armed, so the alert stays open and the blocked call does not return.
        for (QAbstractButton* button : box->buttons())
            if (button->text() == answer)
                button->click();
    });
}

TEST_F(Window, title_size_and_place_under_the_line) {
    // The separators are part of the expected title: two spaces on each side of a middle dot, and
    // a multiplication sign between width and height.
    EXPECT_EQ(controller->window()->windowTitle(), QStringLiteral("picture.png  \u00B7  800 \u00D7 600"));
    EXPECT_EQ(controller->window()->minimumSize(), QSize(780, 440));
    const QRect visible = controller->window()->screen()->availableGeometry();
    // Without a line panel the window's frame starts 222 pt under the top of the screen's room,
    // unless it would then reach lower than 12 pt above its bottom.
    const QRect frame = controller->window()->frameGeometry();
    // (A window placed before its first showing cannot know its title bar's height yet.)
    const int titleBar = frame.height() - controller->window()->geometry().height();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. On a screen with rows 0
    // to 1079, a frame 640 high gives min(222, 428) = 222, while one 900 high gives min(222, 168)
    // = 168 and is pushed up.
    EXPECT_NEAR(frame.top(), std::min(visible.top() + 222, visible.bottom() + 1 - 12 - frame.height()), titleBar);
    EXPECT_NEAR(frame.left() + frame.width() / 2.0, visible.left() + visible.width() / 2.0, 1);
    EXPECT_TRUE(canvas->hasFocus());
}

TEST_F(Window, write_back_makes_one_backup_per_load_and_tells_the_hook) {
    QList<QUrl> saves;
    // The hook holds a reference to the local list while Markup::shared() lives on, which is why
    // it is cleared after the last save.
    Markup::shared().onSaved = [&](const QUrl& url) { saves.append(url); };
    drawRectangle();
    // Read before the Return key writes the file, since afterwards only the backup can still hold
    // these bytes.
    const QByteArray original = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    QTest::keyClick(canvas, Qt::Key_Return);
    EXPECT_TRUE(controller->saved);
    EXPECT_EQ(saves, QList<QUrl>{QUrl::fromLocalFile(path)});
    // Row 600 - 1 - 175 = 424 also proves the orientation: written upside down, the rectangle
    // would cover rows 100 to 250 and miss this pixel.
    EXPECT_EQ(QImage(path).pixelColor(100, 600 - 1 - 175), QColor(0xE6, 0x3B, 0x31));  // the outline's left edge
    const QStringList backups = QDir(EditorStore::backupsFolder()).entryList({"picture-*"}, QDir::Files);
    ASSERT_EQ(backups.size(), 1);
    QFile backup(EditorStore::backupsFolder() + "/" + backups[0]);
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), original);

    // A second mark and a second save within the same load. The hook must run again, but the
    // backup must stay the single copy of the file as it was loaded.
    drag(at(400, 400), at(500, 500));
    QTest::keyClick(canvas, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(QDir(EditorStore::backupsFolder()).entryList({"picture-*"}, QDir::Files).size(), 1);
    EXPECT_EQ(saves.size(), 2);
    Markup::shared().onSaved = nullptr;
    // The count of one relies on no picture-* backup being there beforehand, so the test takes
    // away what it made.
    for (const QString& name : QDir(EditorStore::backupsFolder()).entryList({"picture-*"}, QDir::Files))
        QFile::remove(EditorStore::backupsFolder() + "/" + name);
}

TEST_F(Window, a_copy_reaches_the_clipboard_as_a_picture) {
    drawRectangle();
    QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier);
    // Reading through a separate process proves that the picture can be fetched by other programs,
    // which a look at this process's own clipboard would not show.
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-t", "image/png", "-o"});
    ASSERT_TRUE(xclip.waitForStarted());
    // waitForFinished() would not do here: xclip ends only once it has the data, and this process
    // hands the data over while processing events.
    while (xclip.state() != QProcess::NotRunning)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);  // we own the clipboard: keep answering
    const QImage copied = QImage::fromData(xclip.readAllStandardOutput(), "PNG");
    ASSERT_EQ(copied.size(), QSize(800, 600));
    EXPECT_EQ(copied.pixelColor(100, 600 - 1 - 175), QColor(0xE6, 0x3B, 0x31));
    EXPECT_EQ(controller->toolbar().copyButton->symbol(), "checkmark");
    // The tick is only a passing confirmation, so the button must return to its usual symbol by
    // itself within three seconds.
    EXPECT_TRUE(waitUntil([&] { return controller->toolbar().copyButton->symbol() == "doc.on.doc"; }, 3000));
}

TEST_F(Window, the_closing_alert_overwrites_discards_or_cancels) {
    drawRectangle();
    // Armed first, because close() does not come back until the alert has been answered.
    answerAlertWith("Cancel");
    controller->window()->close();
    EXPECT_TRUE(controller->window()->isVisible());

    // A failed write keeps the window and its marks.
    QFile::setPermissions(path, QFile::ReadOwner);
    {
        PermissionsApply permissions;
        QString alert;
        // Replacing the presenter records the message instead of showing it. The lambda refers to
        // the local string, so it is removed before this scope ends.
        EditorAlerts::present = [&](QWidget*, const QString& message, const QString&) { alert = message; };
        answerAlertWith("Overwrite");
        controller->window()->close();
        EditorAlerts::present = nullptr;
        EXPECT_EQ(alert, "Could not write picture.png");
    }
    EXPECT_TRUE(controller->window()->isVisible());
    // The mark must survive the failed write, otherwise the second Overwrite below would have
    // nothing to put in the file.
    EXPECT_EQ(controller->document->marks().size(), 1u);

    // With write permission back, the same answer must now succeed, which shows that the earlier
    // failure left the window able to save.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    answerAlertWith("Overwrite");
    controller->window()->close();
    // The controller may leave the editor's list some time after close() returns, hence the wait.
    // From here on the test asks only ImageEditor and the file, no longer the controller.
    EXPECT_TRUE(waitUntil([&] { return ImageEditor::shared().controller(path) == nullptr; }));
    EXPECT_EQ(QImage(path).pixelColor(100, 600 - 1 - 175), QColor(0xE6, 0x3B, 0x31));
}

TEST_F(Window, discarding_leaves_the_file_as_it_was) {
    drawRectangle();
    answerAlertWith("Discard");
    controller->window()->close();
    EXPECT_TRUE(waitUntil([&] { return ImageEditor::shared().controller(path) == nullptr; }));
    // The picture's own red is (255, 0, 0) and the outline's is (230, 59, 49), so an exact
    // comparison tells an untouched file from a marked one.
    EXPECT_EQ(QImage(path).pixelColor(100, 600 - 1 - 175), QColor(Qt::red));
}

TEST_F(Window, opening_again_keeps_the_marks_and_their_undo_and_links_reach_the_same_window) {
    drawRectangle();
    // The link has a different path but leads to the same file, so opening it must find the
    // existing controller rather than load the picture a second time.
    const QString link = dir.filePath("link.png");
    ASSERT_TRUE(QFile::link(path, link));
    ImageEditor::shared().open(QUrl::fromLocalFile(link));
    EXPECT_EQ(ImageEditor::shared().controller(link), controller);
    EXPECT_EQ(controller->document->marks().size(), 1u);  // not reloaded over the marks
    EXPECT_EQ(ImageEditor::shared().controllers().size(), 1);

    // Written back, the marks stay marks, and can still be taken back.
    controller->saved = true;
    // The path leaves the folder and comes back into it, as in /a/b/../b/picture.png, so comparing
    // paths as plain text would take it for another file.
    ImageEditor::shared().open(QUrl::fromLocalFile(dir.path() + "/../" + QDir(dir.path()).dirName() + "/picture.png"));
    EXPECT_EQ(controller->document->marks().size(), 1u);
    EXPECT_TRUE(controller->document->canUndo());
}

TEST_F(Window, a_slider_drag_writes_the_stored_styles_once_on_release) {
    // With the key gone at the start, its mere presence later tells whether the drag has written
    // anything.
    Defaults::shared().remove(EditorStyleStore::key);
    controller->select(EditorTool::pen);
    ValueSlider* slider = controller->drawer().primarySlider;
    ASSERT_TRUE(slider->isVisible());
    // The press lands a fifth of the way along and the moves go on in steps of 6 pixels, so the
    // slider reports many changes before the release.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(slider->width() / 5, slider->height() / 2));
    for (int x = slider->width() / 5; x < slider->width() - 5; x += 6)
        QTest::mouseMove(slider, QPoint(x, slider->height() / 2));
    EXPECT_FALSE(Defaults::shared().contains(EditorStyleStore::key));  // nothing written while dragging
    EXPECT_GT(canvas->style.width, 20);                                 // yet the next stroke takes it
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() - 5, slider->height() / 2));
    EXPECT_TRUE(Defaults::shared().contains(EditorStyleStore::key));
    EXPECT_GT(EditorStyleStore::load()[EditorTool::pen].width, 20);
    // Removed again so that the wide pen does not become the starting style of a later test.
    Defaults::shared().remove(EditorStyleStore::key);
}

TEST_F(Window, a_selected_marks_restyle_is_one_undo_step_and_leaves_the_tools_style) {
    drawRectangle();
    controller->select(EditorTool::select);
    // This point lies on the left edge. An outlined rectangle is not hit in its open middle, so a
    // click there would select nothing.
    click(at(100, 150));
    ASSERT_TRUE(canvas->selected);
    const double toolWidth = controller->style(EditorTool::rectangle).width;
    // The depth is taken after drawing, so the step that added the rectangle is already counted
    // and only the restyling can raise it.
    const size_t steps = controller->document->undoDepth();
    ValueSlider* slider = controller->drawer().primarySlider;
    // The slider counts in hundredths: 10.0, 14.0 and 20.0 become 1000, 1400 and 2000. The three
    // changes stand for one continuous drag and must merge into a single undo step.
    for (double width : {10.0, 14.0, 20.0})
        slider->setValue(int(width * 100)), controller->drawer().sliderChanged(true);
    EXPECT_EQ(canvas->selected->style.width, 20);
    EXPECT_EQ(controller->document->undoDepth(), steps + 1);
    EXPECT_EQ(controller->style(EditorTool::rectangle).width, toolWidth);
    controller->drawer().presetTapped(5);  // blue
    EXPECT_EQ(canvas->selected->style.color, SystemColour::colour(SystemColour::blue));
    // The colour goes to the mark and to the select tool's own style, while the rectangle tool's
    // width above has stayed as it was.
    EXPECT_EQ(controller->style(EditorTool::select).color, SystemColour::colour(SystemColour::blue));
}

TEST_F(Window, the_crop_proportions_and_the_tooltips_follow_a_change_of_language_while_the_window_is_open) {
    controller->select(EditorTool::crop);
    // The widgets are looked up once, before any change of language, so the loop proves that the
    // open window's own widgets take the new words.
    QComboBox* proportions = controller->drawer().aspectPopup;
    const EditorToolbar& toolbar = controller->toolbar();
    const StyleDrawer& drawer = controller->drawer();
    struct Words {
        Localization::Language language;
        QString free, undo, pen, fill, crop, moreColours;
    };
    // English comes last on purpose for the rest of the run: the alert tests find their buttons by
    // English text.
    for (const Words& w : {Words{Localization::Language::zhHans, "自由", "撤销", "画笔  P", "填充", "裁剪比例", "更多颜色"},
                           Words{Localization::Language::english, "Free", "Undo", "Pen  P", "Fill", "Crop proportions",
                                 "More Colours"}}) {
        Localization::setLanguage(w.language);
        EXPECT_EQ(proportions->itemText(0), w.free);
        // The ratio reads the same in both languages, and finding it at index 4 shows that
        // refilling the list kept its order.
        EXPECT_EQ(proportions->itemText(4), "16:9");
        EXPECT_EQ(toolbar.undoButton->toolTip(), w.undo);
        EXPECT_EQ(toolbar.toolButtons[EditorTool::pen]->toolTip(), w.pen);
        EXPECT_EQ(drawer.fillToggle->toolTip(), w.fill);
        EXPECT_EQ(drawer.fillToggle->accessibleName(), w.fill);
        EXPECT_EQ(proportions->toolTip(), w.crop);
        EXPECT_EQ(drawer.customDot->toolTip(), w.moreColours);
    }
}

TEST_F(Window, the_drawer_follows_the_tool_and_folds_on_a_second_press) {
    struct Case {
        EditorTool tool;
        bool shown;
    };
    // Text comes last, so it is the current tool when its button is pressed below. Pressing the
    // current tool's button folds or unfolds the drawer instead of choosing a tool.
    for (const Case& c : {Case{EditorTool::select, false}, Case{EditorTool::hand, false}, Case{EditorTool::pen, true},
                          Case{EditorTool::mosaic, true}, Case{EditorTool::crop, true}, Case{EditorTool::text, true}}) {
        controller->select(c.tool);
        EXPECT_EQ(controller->drawer().island()->isVisible(), c.shown) << EditorTools::rawValue(c.tool).toStdString();
    }
    controller->toolbar().toolButtons[EditorTool::text]->click();
    EXPECT_FALSE(controller->drawer().island()->isVisible());
    controller->toolbar().toolButtons[EditorTool::text]->click();
    EXPECT_TRUE(controller->drawer().island()->isVisible());
    EXPECT_TRUE(controller->drawer().boldButton->isVisible());
}

TEST_F(Window, the_eyedropper_starts_at_one_size_each_time_it_is_chosen) {
    controller->select(EditorTool::eyedropper);
    // 200 hundredths is a width of 2. Unlike a drawing tool's style, this size is dropped when the
    // tool is left, so coming back gives 1.
    controller->drawer().primarySlider->setValue(200);
    controller->drawer().sliderChanged(true);
    EXPECT_EQ(canvas->style.width, 2);
    controller->select(EditorTool::pen);
    controller->select(EditorTool::eyedropper);
    EXPECT_EQ(canvas->style.width, 1);
}

TEST_F(Window, a_notched_wheel_zooms_on_the_five_percent_grid_and_a_touchpad_pans) {
    canvas->setZoom(0.55);
    const QPointF centre = QRectF(canvas->rect()).center();
    // An angle of 120 with no pixel delta and no scroll phase is one notch of an ordinary wheel.
    // It moves one grid step, from 0.55 to 0.6, and the two notches back go through 0.55 to 0.5.
    QWheelEvent notchIn(centre, canvas->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(canvas, &notchIn);
    EXPECT_DOUBLE_EQ(canvas->scale(), 0.6);
    QWheelEvent notchOut(centre, canvas->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(canvas, &notchOut);
    QCoreApplication::sendEvent(canvas, &notchOut);
    EXPECT_DOUBLE_EQ(canvas->scale(), 0.5);

    canvas->setZoom(4.0);
    const QPointF panBefore = canvas->pan();
    // A pixel delta together with a scroll phase marks a touchpad, so the same kind of event must
    // now move the picture by exactly that delta and leave the scale alone.
    QWheelEvent swipe(centre, canvas->mapToGlobal(centre), QPoint(30, -20), QPoint(30, -20), Qt::NoButton,
                      Qt::NoModifier, Qt::ScrollUpdate, false);
    QCoreApplication::sendEvent(canvas, &swipe);
    EXPECT_DOUBLE_EQ(canvas->scale(), 4);
    EXPECT_EQ(canvas->pan() - panBefore, QPointF(30, -20));
    // Flushed first so that lines still waiting to be written are in the text. A notch is logged
    // as -120 / 120 = -1.0, while a pan is logged with its signs turned round: (30, -20) reads
    // dx=-30.0 dy=20.0.
    QuillaneLog::flush();
    const QString log = QuillaneLog::allText();
    EXPECT_TRUE(log.contains(QString::fromUtf8("Editor wheel: dy=-1.0 dx=0.0 precise=false \u2192 zoom")));
    EXPECT_TRUE(log.contains("Editor pan: dy=20.0 dx=-30.0 precise=true"));
}

TEST_F(Window, eyedropper_motion_repaints_only_the_loupe) {
    controller->select(EditorTool::eyedropper);
    QRegion painted;
    // Collects the region of every paint event that reaches the canvas. Returning false lets the
    // event through, so the canvas still paints as usual.
    struct Spy : QObject {
        QRegion* region;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                *region += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } spy;
    spy.region = &painted;
    // The first move brings the loupe to its starting place, and its repaint is processed before
    // the spy is installed, so it is not counted.
    QTest::mouseMove(canvas, at(200, 200));
    QCoreApplication::processEvents();
    canvas->installEventFilter(&spy);
    const QPoint from = at(200, 200), to = at(260, 230);
    QTest::mouseMove(canvas, to);
    ASSERT_TRUE(waitUntil([&] { return !painted.isEmpty(); }, 2000));
    canvas->removeEventFilter(&spy);
    // Two areas are allowed: the old one, where the loupe must be wiped away, and the new one,
    // where it is drawn. The extra pixel leaves room for soft edges.
    const QRegion expected = QRegion(ColourLoupe::area(ColourLoupe::centre(from, canvas->rect())).toAlignedRect().adjusted(-1, -1, 1, 1)) +
                             QRegion(ColourLoupe::area(ColourLoupe::centre(to, canvas->rect())).toAlignedRect().adjusted(-1, -1, 1, 1));
    // (A scaled screen may round a repainted rectangle out to the next whole pixel.)
    QRegion grown;
    for (const QRect& r : expected)
        grown += r.adjusted(-1, -1, 1, 1);
    EXPECT_TRUE((painted - grown).isEmpty());
    // The check above accepts whatever size the loupe's area has. This one makes sure that the
    // area really is a small part of the canvas.
    EXPECT_LT(painted.boundingRect().width() * painted.boundingRect().height(), canvas->width() * canvas->height() / 4);
}

} // namespace
} // namespace quillane::test

namespace quillane::test {
namespace {

TEST_F(EditorWindowTest, the_islands_follow_a_dark_palette_without_reopening) {
    const QPalette light = QApplication::palette();
    controller->select(EditorTool::pen);
    // Samples two pixels below the shadow's margin at the middle of the island, so that the
    // island's body is read and not its shadow.
    const auto islandColour = [&] {
        const QImage shot = controller->window()->grab().toImage();
        const QRect body = controller->toolbar().rightIsland->geometry();
        return shot.pixelColor(body.center().x(), body.top() + EditorGroup::shadowRoom + 2);
    };
    EXPECT_GT(islandColour().lightness(), 200);
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, Qt::white);
    QApplication::setPalette(dark);
    // Lets the widgets receive the palette change and restyle before the next grab.
    QCoreApplication::processEvents();
    // Setting this variable to a file name saves the dark window there, for checking it by eye.
    if (!qEnvironmentVariableIsEmpty("QUILLANE_EDITOR_LOOK"))
        controller->window()->grab().save(qEnvironmentVariable("QUILLANE_EDITOR_LOOK"));
    EXPECT_LT(islandColour().lightness(), 80);
    // The palette belongs to the whole application, so the light one is put back for the tests
    // that follow.
    QApplication::setPalette(light);
}

} // namespace
} // namespace quillane::test

namespace quillane::test {
namespace {

// The canvas keeps a picture of its marks; every way a mark changes must show on screen.
TEST_F(EditorWindowTest, what_the_canvas_shows_follows_every_change_of_the_marks) {
    // A red like (230, 59, 49) passes, while the picture's pure red fails because its green is 0,
    // not above 30.
    const auto shows = [&](double x, double y) {
        const QImage shot = canvas->grab().toImage();
        const QColor c = shot.pixelColor(at(x, y));
        return c.red() > 180 && c.green() > 30 && c.blue() < 90;  // the pen's red, not the picture's
    };
    controller->select(EditorTool::pen);
    canvas->style.width = 10;
    drag(at(100, 100), at(300, 100));
    EXPECT_TRUE(shows(200, 100));
    controller->perform(EditorCanvasView::Command::undo);
    EXPECT_FALSE(shows(200, 100));
    controller->perform(EditorCanvasView::Command::redo);
    EXPECT_TRUE(shows(200, 100));

    QTest::keyClick(canvas, Qt::Key_V);
    click(at(200, 100));
    ASSERT_TRUE(canvas->selected);
    // The selected stroke moves up by 100, so its old place must be clear as well as its new place
    // filled. It is checked while selected and again after Escape, since the canvas draws these
    // two states differently.
    drag(at(200, 100), at(200, 200));
    EXPECT_FALSE(shows(200, 100));
    EXPECT_TRUE(shows(200, 200));
    QTest::keyClick(canvas, Qt::Key_Escape);  // deselected: back among the kept marks
    EXPECT_TRUE(shows(200, 200));
    // Escape dropped the selection, and Delete acts on the selected mark, so the stroke has to be
    // picked again at its new place.
    click(at(200, 200));
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_FALSE(shows(200, 200));
}

} // namespace
} // namespace quillane::test
