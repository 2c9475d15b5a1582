/*
 * Makes colour tags by sending the canvas mouse events and checks their size, colour, selection
 * and undo steps. Each drill needs a canvas and a document and answers a WRONG line without them.
 * Positions are picture points, counted from the bottom-left corner and mapped to the canvas when
 * used. sizePreset() and pick() undo the tags they make, while eye() leaves its tag in the
 * document. A missing tag shows up as a pill width of -1, so a failed step ends in the report.
 */
#include "probes/EditorTagDrills.h"

#include "core/CallIfSet.h"
#include "editor/ColourSampler.h"
#include "editor/ColourTagMark.h"
#include "editor/EditorStyleStore.h"
#include "editor/EditorWindowController.h"
#include "editor/StyleDrawer.h"
#include "editor/ValueSlider.h"
#include "platform/Defaults.h"
#include "probes/HarnessKit.h"
#include "probes/KeptSetting.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <cmath>

namespace quillane {

namespace {

void clickAt(EditorCanvasView& canvas, QPointF picture) {
    const QPointF at = canvas.geometry().pictureToView().map(picture);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, canvas.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &event);
    }
}

void dragAt(EditorCanvasView& canvas, QPointF from, QPointF to) {
    // The transform is taken once, so all three points share one mapping even if handling the
    // press changes the view.
    const QTransform map = canvas.geometry().pictureToView();
    const std::pair<QEvent::Type, QPointF> steps[] = {
        {QEvent::MouseButtonPress, map.map(from)}, {QEvent::MouseMove, map.map(to)}, {QEvent::MouseButtonRelease, map.map(to)}};
    for (const auto& [type, at] : steps) {
        QMouseEvent event(type, at, canvas.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &event);
    }
}

// Searches from the newest mark backwards. The pointer is borrowed from the document's own list,
// so it is good only while that mark stays there; the drills look the tag up again after an undo.
ColourTagMark* lastTag(const EditorWindowController& controller) {
    if (!controller.document)
        return nullptr;
    const auto& marks = controller.document->marks();
    for (auto it = marks.rbegin(); it != marks.rend(); ++it)
        if (auto* tag = dynamic_cast<ColourTagMark*>(it->get()))
            return tag;
    return nullptr;
}

double pillWidth(const ColourTagMark* tag) {
    return tag ? tag->pill().width() : -1;
}

QString caption(EditorWindowController& controller) {
    return controller.drawer().primaryLabel->text();
}

// isHidden() asks about the island itself, where isVisible() would also depend on its parents
// being shown.
bool drawerOpen(EditorWindowController& controller) {
    return controller.drawer().island() && !controller.drawer().island()->isHidden();
}

size_t markCount(const EditorWindowController& controller) {
    return controller.document ? controller.document->marks().size() : 0;
}

QString whole(double value) {
    return QString::number(static_cast<long long>(value));
}

} // namespace

// Checks that a tag size set with the slider holds for the next tag but is not remembered: it must
// be missing from the stored styles, and leaving the tool and coming back must show 1.0 again.
QStringList EditorTagDrills::sizePreset(EditorWindowController& controller) {
    if (!controller.canvas() || !controller.document)
        return {QStringLiteral("tag size preset: WRONG \u2014 no canvas or document")};
    const KeptSetting kept(EditorStyleStore::key);
    controller.select(EditorTool::eyedropper);
    const QString start = caption(controller);
    const bool open = drawerOpen(controller);
    const QString preset = controller.previewSlidePrimary(1.5);
    ValueSlider* slider = controller.drawer().primarySlider;
    slider->isBeingDragged = false;
    callIfSet(slider->onCommit);
    const std::optional<QByteArray> data = Defaults::shared().data(EditorStyleStore::key);
    // Looks into the raw stored JSON. Nothing stored, or bytes that do not parse to an object,
    // count as not remembered.
    const QJsonDocument json = data ? QJsonDocument::fromJson(*data) : QJsonDocument();
    const bool remembered = json.isObject() && json.object().contains(QStringLiteral("eyedropper"));
    const size_t count0 = markCount(controller);
    clickAt(*controller.canvas(), {140, 110});
    const double pill = pillWidth(lastTag(controller));
    // The pill has been measured by now, as the undo takes its tag away. Switching to select and
    // back then enters the tool afresh.
    controller.document->undo();
    controller.select(EditorTool::select);
    controller.select(EditorTool::eyedropper);
    const QString next = caption(controller);
    const QSize size = controller.document->source().size();
    const double larger = std::max(size.width(), size.height()) / 1000.0;
    // The expected pill grows with the picture's longer side per 1000 pixels, with a factor of at
    // least 1: 2000×1500 gives 2 × 148 × 1.5 = 444, and 800×600 gives 1 × 148 × 1.5 = 222.
    const double expected = (size.width() > 0 && size.height() > 0 && larger >= 1 ? larger : 1) * 148 * 1.5;
    if (open && start.contains("1.0") && preset.contains("1.5") && !remembered && markCount(controller) == count0 &&
        std::abs(pill - expected) <= 1 && next.contains("1.0"))
        return {QStringLiteral("tag size preset: I opens at %1, 1.5x \u2192 pill %2 pt, not stored, next I \u2192 %3 ok")
                    .arg(start, whole(pill), next)};
    return {QStringLiteral("tag size preset: WRONG \u2014 start %1, preset %2, drawer %3, remembered %4, pill %5 vs %6, next I %7, marks %8 \u2192 %9")
                .arg(start, preset, HarnessKit::boolText(open), HarnessKit::boolText(remembered), whole(pill),
                     whole(expected), next)
                .arg(count0)
                .arg(markCount(controller))};
}

// One tool has two outcomes: a click on bare picture makes a tag, and a click on a tag's pill
// selects it. From n marks, the counts should run n+1, n+1, n+2.
QStringList EditorTagDrills::pick(EditorWindowController& controller) {
    if (!controller.canvas() || !controller.document)
        return {QStringLiteral("tag pick: WRONG \u2014 no canvas or document")};
    EditorCanvasView& canvas = *controller.canvas();
    canvas.setZoom(std::nullopt);
    controller.select(EditorTool::eyedropper);
    const size_t count0 = markCount(controller);
    clickAt(canvas, {140, 110});
    ColourTagMark* tag = lastTag(controller);
    if (markCount(controller) != count0 + 1 || !tag)
        return {QStringLiteral("tag pick: WRONG \u2014 the first click did not make a tag")};
    // Set on the mark itself and not through the slider, so a caption of 2.0 shows that the drawer
    // reads the picked tag and not the tool's own size.
    tag->style.width = 2;
    clickAt(canvas, tag->pill().center());
    const bool picked = canvas.selected.get() == tag;
    const size_t count1 = markCount(controller);
    const QString shown = caption(controller);
    // This click has to do two things at once: drop the selection and make a second tag.
    clickAt(canvas, {620, 520});
    const size_t count2 = markCount(controller);
    const bool dropped = !canvas.selected;
    // One undo for each of the two tags.
    controller.document->undo();
    controller.document->undo();
    controller.select(EditorTool::select);
    if (picked && count1 == count0 + 1 && shown.contains("2.0") && dropped && count2 == count0 + 2)
        return {QStringLiteral("tag pick: I click \u2192 1 tag, click the tag \u2192 selected at %1, click away \u2192 2 tags ok").arg(shown)};
    return {QStringLiteral("tag pick: WRONG \u2014 picked %1, marks %2 \u2192 %3 \u2192 %4, caption %5, dropped %6")
                .arg(HarnessKit::boolText(picked))
                .arg(count0)
                .arg(count1)
                .arg(count2)
                .arg(shown, HarnessKit::boolText(dropped))};
}

// Three stages build on one tag: it is made at 120,90 with the colour the loupe shows there,
// dragged to a pixel of another colour, and then resized with the slider.
QStringList EditorTagDrills::eye(EditorWindowController& controller) {
    if (!controller.canvas() || !controller.document)
        return {QStringLiteral("eye: WRONG \u2014 no canvas or document")};
    EditorCanvasView& canvas = *controller.canvas();
    canvas.setZoom(std::nullopt);
    controller.select(EditorTool::eyedropper);
    const QImage& picture = controller.document->source();
    // Column 120 needs a width of at least 121, and 90 up from the bottom needs a height of at
    // least 91.
    if (!(picture.width() > 120 && picture.height() >= 91))
        return {QStringLiteral("eye: WRONG \u2014 the test pixel is outside the picture")};
    QStringList lines;
    canvas.setColourHover(canvas.geometry().pictureToView().map(QPointF(120, 90)));
    const QString hover = canvas.previewLoupeHex().value_or(QStringLiteral("nil"));
    const size_t count0 = markCount(controller);
    clickAt(canvas, {120, 90});
    const size_t count1 = markCount(controller);
    const QString tag = canvas.previewLastColourHex().value_or(QStringLiteral("nil"));
    controller.document->undo();
    const size_t countU = markCount(controller);
    // The redo puts the tag back, and the drag below needs it there to take hold of.
    controller.document->redo();
    const size_t countR = markCount(controller);
    if (hover != "nil" && count1 == count0 + 1 && tag == hover && countR == count1 && countU == count0)
        lines << QStringLiteral("eye: hover %1, click \u2192 %2 tag (%3), undo \u2192 %4, redo \u2192 %5 ok")
                     .arg(hover)
                     .arg(count1 - count0)
                     .arg(tag)
                     .arg(countU)
                     .arg(countR);
    else
        lines << QStringLiteral("eye: WRONG \u2014 hover %1, marks %2 \u2192 %3 \u2192 undo %4 \u2192 redo %5, tag %6")
                     .arg(hover)
                     .arg(count0)
                     .arg(count1)
                     .arg(countU)
                     .arg(countR)
                     .arg(tag);

    controller.select(EditorTool::select);
    std::optional<QPointF> target;
    QString expected = QStringLiteral("nil");
    // Takes the first candidate whose pixel differs from the starting colour. With an equal
    // colour, a tag that had not followed the drag would still look right.
    for (const QPointF candidate : {QPointF(512, 512), QPointF(300, 270), QPointF(700, 300), QPointF(512, 700)}) {
        const auto sample = ColourSampler::neighbourhood(picture, candidate, 0);
        if (sample && ColourSampler::hex(sample->centreColour) != hover) {
            target = candidate;
            expected = ColourSampler::hex(sample->centreColour);
            break;
        }
    }
    if (!target) {
        lines << QStringLiteral("eye: WRONG \u2014 no pixel of a different colour to drag onto");
        return lines;
    }
    dragAt(canvas, {120, 90}, *target);
    const QString dragged = canvas.previewLastColourHex().value_or(QStringLiteral("nil"));
    if (dragged == expected && dragged != tag)
        lines << QStringLiteral("eye: dragged tag %1 \u2192 %2, matches the pixel it points at ok").arg(tag, dragged);
    else
        lines << QStringLiteral("eye: WRONG \u2014 dragged tag %1, expected %2").arg(dragged, expected);

    // The drag should leave the tag selected, with the drawer open and showing its size of 1.0. If
    // something else or nothing is selected, held is null and the last check fails.
    auto* held = dynamic_cast<ColourTagMark*>(canvas.selected.get());
    const bool open = drawerOpen(controller);
    const QString first = caption(controller);
    const double w0 = held ? pillWidth(held) : -1;
    const QString second = controller.previewSlidePrimary(2);
    controller.drawer().primarySlider->isBeingDragged = false;
    // Looked up through lastTag() instead of held, since the undo below may put another object in
    // its place. Widths should go like 148, 296, 148: exactly doubled, then back after a single
    // undo, so the slide has to be one undo step of its own.
    const double w2 = pillWidth(lastTag(controller));
    controller.document->undo();
    const double wU = pillWidth(lastTag(controller));
    if (held && open && w0 > 0 && w2 == 2 * w0 && wU == w0 && first.contains("1.0") && second.contains("2.0"))
        lines << QStringLiteral("tag size slider: %1 \u2192 %2, drawer open, pill %3\u2192%4, undo \u2192 %5 ok")
                     .arg(first, second, whole(w0), whole(w2), whole(wU));
    else
        lines << QStringLiteral("tag size slider: WRONG \u2014 %1 \u2192 %2, drawer open %3, pill %4\u2192%5\u2192%6, picked %7")
                     .arg(first, second, HarnessKit::boolText(open), whole(w0), whole(w2), whole(wU),
                          HarnessKit::boolText(held != nullptr));
    return lines;
}

} // namespace quillane
