/*
 * Drives the editor canvas with simulated mouse, keyboard and input method events and checks what
 * ends up in the document. Gestures are given in picture points and converted to widget positions,
 * after which the tests read the marks, selection, crop frame, undo depth and saved flag. Text
 * edits have a widget of their own, and keys for them go there instead of to the canvas. Undo
 * counts are taken before an action, so that one gesture can be shown to cost one step.
 */
#include "EditorWindowFixture.h"

#include "editor/ArrowMark.h"
#include "editor/CanvasTextEditing.h"
#include "editor/ColourTagMark.h"
#include "editor/MosaicMark.h"
#include "editor/NumberedMark.h"
#include "editor/ShapeMark.h"
#include "editor/StrokeMark.h"
#include "editor/TextMark.h"

#include <QInputMethodEvent>

namespace quillane::test {
namespace {

using Canvas = EditorWindowTest;

TEST_F(Canvas, each_tools_gestures_leave_what_the_document_holds) {
    struct Case {
        const char* name;
        EditorTool tool;
        QPointF from, to;  // picture points; equal for a click
        std::function<bool(const MarkPtr&)> made;  // none: nothing kept
    };
    // Widget positions are whole pixels, so a picture point can shift slightly on the way; the
    // limits are therefore loose, such as a width above 190 for a drag of 200. The short arrow is
    // about 1.4 long, under the limit of 3.
    const Case cases[] = {
        {"rectangle drag", EditorTool::rectangle, {100, 100}, {300, 250},
         [](const MarkPtr& m) { auto* s = dynamic_cast<ShapeMark*>(m.get()); return s && s->rect.width() > 190; }},
        {"rectangle click leaves nothing", EditorTool::rectangle, {100, 100}, {100, 100}, nullptr},
        {"ellipse drag", EditorTool::ellipse, {100, 100}, {200, 150},
         [](const MarkPtr& m) { auto* s = dynamic_cast<ShapeMark*>(m.get()); return s && s->shape == ShapeMark::Shape::ellipse; }},
        {"arrow drag", EditorTool::arrow, {100, 100}, {400, 400},
         [](const MarkPtr& m) { auto* a = dynamic_cast<ArrowMark*>(m.get()); return a && a->end.y() > 390; }},
        {"arrow shorter than 3 pixels", EditorTool::arrow, {100, 100}, {101, 101}, nullptr},
        {"pen click: a one-point stroke", EditorTool::pen, {100, 100}, {100, 100},
         [](const MarkPtr& m) { auto* s = dynamic_cast<StrokeMark*>(m.get()); return s && s->points.size() == 1 && !s->isHighlighter; }},
        {"highlighter drag", EditorTool::highlight, {100, 100}, {300, 100},
         [](const MarkPtr& m) { auto* s = dynamic_cast<StrokeMark*>(m.get()); return s && s->isHighlighter && s->points.size() >= 2; }},
        {"mosaic drag", EditorTool::mosaic, {100, 100}, {300, 100},
         [](const MarkPtr& m) { auto* s = dynamic_cast<MosaicMark*>(m.get()); return s && !s->layer.isNull(); }},
        {"number click", EditorTool::number, {100, 100}, {100, 100},
         [](const MarkPtr& m) { return dynamic_cast<NumberedMark*>(m.get()) != nullptr; }},
        {"eyedropper click on the upper half names blue", EditorTool::eyedropper, {100, 500}, {100, 500},
         [](const MarkPtr& m) { auto* t = dynamic_cast<ColourTagMark*>(m.get()); return t && t->hex == "#0000FF"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading again for each case clears the previous mark and the saved flag, which the
        // checks below rely on.
        controller->load(path);
        controller->select(c.tool);
        if (c.from == c.to)
            click(at(c.from.x(), c.from.y()));
        else
            drag(at(c.from.x(), c.from.y()), at(c.to.x(), c.to.y()));
        const auto& marks = controller->document->marks();
        // An empty function stands for "nothing kept" and must be handled before the call below,
        // which would throw on it.
        if (!c.made) {
            EXPECT_TRUE(marks.empty());
            continue;
        }
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_TRUE(c.made(marks[0]));
        EXPECT_FALSE(controller->saved);
    }
}

TEST_F(Canvas, select_moves_a_mark_in_one_undo_step_and_keys_delete_and_deselect) {
    controller->select(EditorTool::rectangle);
    drag(at(100, 100), at(200, 200));
    QTest::keyClick(canvas, Qt::Key_V, Qt::ShiftModifier);
    EXPECT_EQ(controller->currentTool, EditorTool::select);
    const MarkPtr mark = controller->document->marks().at(0);
    // The press lands on the middle of the rectangle's left edge, on the outline itself.
    click(at(100, 150));
    EXPECT_EQ(canvas->selected, mark);
    const size_t steps = controller->document->undoDepth();
    drag(at(100, 150), at(150, 180));
    EXPECT_EQ(controller->document->undoDepth(), steps + 1);
    // The mark is read through the pointer taken before the drag, so the move has to change that
    // same object. The drag goes 50 to the right, taking the left edge from 100 to 150.
    EXPECT_NEAR(static_cast<ShapeMark&>(*mark).rect.left(), 150, 2);

    QTest::keyClick(canvas, Qt::Key_Escape);
    EXPECT_EQ(canvas->selected, nullptr);
    // Escape has cleared the selection, so the mark must be picked again before Delete can act on
    // it. Its left edge now has its middle at (150, 180).
    click(at(150, 180));
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_TRUE(controller->document->marks().empty());
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(controller->document->marks().size(), 1u);
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(controller->document->marks().empty());
}

TEST_F(Canvas, the_crop_frame_is_drawn_adjusted_and_applied) {
    controller->select(EditorTool::crop);
    // One short side is enough to discard the frame, even though this one is 200 high.
    drag(at(100, 100), at(104, 300));  // 4 wide: removed
    EXPECT_FALSE(canvas->cropRect.has_value());
    drag(at(100, 100), at(500, 400));
    ASSERT_TRUE(canvas->cropRect.has_value());
    click(at(600, 500));  // a click without a drag keeps the frame
    ASSERT_TRUE(canvas->cropRect.has_value());

    QTest::keyClick(canvas, Qt::Key_V);  // the frame stays between crop and select
    ASSERT_TRUE(canvas->cropRect.has_value());
    // A copy is needed because the drag changes the canvas's own rectangle. The select tool is
    // active here, so the grips must work outside the crop tool as well.
    const QRectF before = *canvas->cropRect;
    drag(at(before.right(), before.center().y()), at(before.right() - 100, before.center().y()));  // right grip
    EXPECT_NEAR(canvas->cropRect->width(), before.width() - 100, 2);

    QTest::keyClick(canvas, Qt::Key_Return);
    EXPECT_FALSE(canvas->cropRect.has_value());
    // The frame was about 400 wide and lost 100, so the picture itself is now about 300 wide.
    EXPECT_NEAR(controller->document->source().width(), before.width() - 100, 2);
    EXPECT_TRUE(controller->window()->windowTitle().contains(QString::number(controller->document->source().width())));

    QTest::keyClick(canvas, Qt::Key_C);
    drag(at(10, 10), at(100, 100));
    QTest::keyClick(canvas, Qt::Key_R);  // any other tool drops the frame
    EXPECT_FALSE(canvas->cropRect.has_value());
}

TEST_F(Canvas, a_double_click_inside_the_frame_crops) {
    controller->select(EditorTool::crop);
    drag(at(100, 100), at(300, 300));
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, at(200, 200));
    // The frame leaves about 200 of the width; the bound only has to show that a crop took place.
    EXPECT_LT(controller->document->source().width(), 800);
}

TEST_F(Canvas, typed_text_is_trimmed_kept_and_undone_in_one_step) {
    controller->select(EditorTool::text);
    click(at(100, 500));
    ASSERT_TRUE(canvas->editingMark());
    QWidget* view = canvas->text().view();
    ASSERT_NE(view, nullptr);
    // Letters go to the edit's widget. Sent to the canvas, an H or T would choose a tool instead.
    QTest::keyClicks(view, "Hello there");
    // This also leaves a trailing line break, which the trimming has to remove again.
    QTest::keyClick(view, Qt::Key_Return);  // a line break, not a write-back
    EXPECT_TRUE(controller->saved);  // typing into a new mark is not yet a change...
    click(at(600, 100));             // ...ending the edit is
    EXPECT_FALSE(controller->saved);
    ASSERT_EQ(controller->document->marks().size(), 1u);
    auto text = std::dynamic_pointer_cast<TextMark>(controller->document->marks()[0]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "Hello there");

    controller->select(EditorTool::select);
    // Picture y runs upwards, so subtracting 5 from the top-left corner moves down into the text.
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, at(text->topLeft.x() + 5, text->topLeft.y() - 5));
    ASSERT_EQ(canvas->editingMark(), text);
    const size_t steps = controller->document->undoDepth();
    QTest::keyClicks(canvas->text().view(), "!!!");
    // Escape keeps what was typed instead of discarding it, and the three characters together cost
    // one undo step.
    QTest::keyClick(canvas->text().view(), Qt::Key_Escape);
    EXPECT_EQ(text->text, "Hello there!!!");
    EXPECT_EQ(controller->document->undoDepth(), steps + 1);
    controller->perform(EditorCanvasView::Command::undo);
    // The mark is fetched again, so the check does not depend on undo restoring the same object.
    EXPECT_EQ(std::dynamic_pointer_cast<TextMark>(controller->document->marks()[0])->text, "Hello there");
}

TEST_F(Canvas, a_text_emptied_and_left_with_escape_goes_and_leaves_no_outline) {
    // What the X server shows of the canvas: a part left undrawn keeps its old pixels there.
    const auto onScreen = [&] {
        // The wait lets pending paint events reach the screen. The grab then reads the screen
        // rather than asking the canvas to draw itself, since a fresh drawing would hide
        // leftovers.
        QTest::qWait(100);
        const QPoint origin = canvas->mapToGlobal(QPoint(0, 0));
        return canvas->screen()->grabWindow(0, origin.x(), origin.y(), canvas->width(), canvas->height()).toImage();
    };
    // Taken before a mark exists, as the reference for the comparison at the end.
    const QImage bare = onScreen();
    controller->select(EditorTool::text);
    click(at(100, 500));
    QTest::keyClicks(canvas->text().view(), "Gone soon");
    click(at(600, 100));
    ASSERT_EQ(controller->document->marks().size(), 1u);
    auto text = std::dynamic_pointer_cast<TextMark>(controller->document->marks()[0]);
    controller->select(EditorTool::select);
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, at(text->topLeft.x() + 5, text->topLeft.y() - 5));
    ASSERT_EQ(canvas->editingMark(), text);
    // Emptying an existing text differs from never typing: the mark is already in the document and
    // has to be removed from it.
    QTest::keyClick(canvas->text().view(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(canvas->text().view(), Qt::Key_Delete);
    QTest::keyClick(canvas->text().view(), Qt::Key_Escape);
    EXPECT_TRUE(controller->document->marks().empty());
    EXPECT_EQ(canvas->selected, nullptr);
    // Only the picture's area is compared, which leaves the rest of the canvas out of the result.
    const QRect picture = canvas->imageRect().toAlignedRect();
    EXPECT_EQ(onScreen().copy(picture), bare.copy(picture)) << "something of the gone mark is still on screen";
}

TEST_F(Canvas, an_input_method_commit_lands_in_the_mark) {
    controller->select(EditorTool::text);
    click(at(100, 500));
    QWidget* view = canvas->text().view();
    ASSERT_NE(view, nullptr);
    // Composing text is provisional: the commit replaces "ni", so none of it may remain in the
    // mark. The mark is read once during the edit and again after the click that ends it.
    QInputMethodEvent composing(QStringLiteral("ni"), {});
    QCoreApplication::sendEvent(view, &composing);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("你好"));
    QCoreApplication::sendEvent(view, &commit);
    EXPECT_EQ(canvas->editingMark()->text, QStringLiteral("你好"));
    click(at(600, 100));
    ASSERT_EQ(controller->document->marks().size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<TextMark>(controller->document->marks()[0])->text, QStringLiteral("你好"));
}

TEST_F(Canvas, a_text_press_without_typing_adds_nothing) {
    controller->select(EditorTool::text);
    click(at(100, 500));
    // This click leaves the first edit while it is still empty, so neither a mark nor an unsaved
    // change may remain.
    click(at(300, 300));
    EXPECT_TRUE(controller->document->marks().empty());
    EXPECT_TRUE(controller->saved);
}

TEST_F(Canvas, tool_letters_choose_tools_and_ctrl_keys_zoom) {
    // Each entry names a different tool, so a key that does nothing cannot pass on the tool chosen
    // before it.
    const std::pair<Qt::Key, EditorTool> keys[] = {
        {Qt::Key_G, EditorTool::hand},   {Qt::Key_R, EditorTool::rectangle}, {Qt::Key_O, EditorTool::ellipse},
        {Qt::Key_A, EditorTool::arrow},  {Qt::Key_P, EditorTool::pen},       {Qt::Key_H, EditorTool::highlight},
        {Qt::Key_M, EditorTool::mosaic}, {Qt::Key_N, EditorTool::number},    {Qt::Key_T, EditorTool::text},
        {Qt::Key_C, EditorTool::crop},   {Qt::Key_I, EditorTool::eyedropper}, {Qt::Key_V, EditorTool::select},
    };
    for (const auto& [key, tool] : keys) {
        QTest::keyClick(canvas, key);
        EXPECT_EQ(controller->currentTool, tool) << EditorTools::rawValue(tool).toStdString();
    }
    QTest::keyClick(canvas, Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(canvas->scale(), 1);
    // Ten steps of 10 percent lead from 1 to 2; the comparison allows for the tiny rounding error
    // such sums can gather.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(canvas, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(canvas->scale(), 2);
    // Fitting clears the zoom rather than storing a number, and resets the pan with it.
    QTest::keyClick(canvas, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(canvas->zoom(), std::nullopt);
    EXPECT_EQ(canvas->pan(), QPointF(0, 0));
}

} // namespace
} // namespace quillane::test
