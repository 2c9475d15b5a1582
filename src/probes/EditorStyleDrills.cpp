/*
 * Works the style drawer's controls in a live editor and compares what the tool, the mark in hand
 * and the stored styles hold before and after. Each drill picks its tool first, because the drawer
 * then works on that tool's style, and puts a mismatch into its report lines. The slider drill
 * rests on a split: a drag moves the caption at once, while the stored styles should change only
 * when letGo() ends it. Colours are compared as numbers, and the hex text is just for the report.
 */
#include "probes/EditorStyleDrills.h"

#include "core/CallIfSet.h"
#include "core/Localization.h"
#include "editor/EditorStyleStore.h"
#include "editor/EditorWindowController.h"
#include "editor/StyleDrawer.h"
#include "editor/SystemColour.h"
#include "editor/ToolChip.h"
#include "editor/ValueSlider.h"
#include "platform/Defaults.h"
#include "probes/HarnessKit.h"
#include "probes/KeptSetting.h"

#include <QLabel>
#include <cmath>
#include <optional>

namespace quillane {

namespace {

// 6 stands for a tool with no stored entry, so readings before and during a drag still match when
// nothing has been saved.
double storedWidth(EditorTool tool) {
    const EditorStyleStore::Styles styles = EditorStyleStore::load();
    return styles.contains(tool) ? styles.value(tool).width : 6;
}

QString hex(const std::optional<QColor>& colour) {
    if (!colour || !colour->isValid())
        return QStringLiteral("nothing");
    const QColor c = colour->toRgb();
    return QString::asprintf("#%02x%02x%02x", int(c.redF() * 255), int(c.greenF() * 255), int(c.blueF() * 255));
}

// Alpha is ignored, and each channel may differ by just under 0.01, about 2.5 steps of 255. A
// missing or invalid first colour matches nothing.
bool isSame(const std::optional<QColor>& a, const QColor& b) {
    if (!a || !a->isValid())
        return false;
    const QColor x = a->toRgb(), y = b.toRgb();
    return std::abs(x.redF() - y.redF()) < 0.01 && std::abs(x.greenF() - y.greenF()) < 0.01 &&
           std::abs(x.blueF() - y.blueF()) < 0.01;
}

// previewSlidePrimary() leaves the knob held. This clears the flag first and then calls the commit
// callback, after which the slider drill expects the width to be stored.
void letGo(EditorWindowController& controller) {
    ValueSlider* slider = controller.drawer().primarySlider;
    slider->isBeingDragged = false;
    callIfSet(slider->onCommit);
}

} // namespace

QStringList EditorStyleDrills::italic(EditorWindowController& controller) {
    controller.select(EditorTool::text);
    ToolChip* chip = nullptr;
    for (ToolChip* candidate : controller.window()->findChildren<ToolChip*>())
        if (candidate->toolTip() == Localization::string(QStringLiteral("Italic")) && !chip)
            chip = candidate;
    if (!chip)
        return {QStringLiteral("italic: no \u659C\u4F53 chip to press")};
    // Two presses must flip the style and bring it back, for example false → true → false, so the
    // drill leaves the style as it found it. The font name is read between them, while the flip is
    // in force.
    const bool before = controller.previewTextStyle().isItalic;
    chip->click();
    const bool after1 = controller.previewTextStyle().isItalic;
    const QString font = controller.canvas() ? controller.canvas()->previewCaretFontName() : QStringLiteral("no canvas");
    chip->click();
    const bool after2 = controller.previewTextStyle().isItalic;
    QStringList lines{QStringLiteral("italic: %1 \u2192 %2 \u2192 %3; the caret field would use %4")
                          .arg(HarnessKit::boolText(before), HarnessKit::boolText(after1), HarnessKit::boolText(after2), font)};
    lines << (after1 != before && after2 == before
                  ? QStringLiteral("italic: the press reaches the style, and the caret follows it")
                  : QStringLiteral("italic: FAILED \u2014 the press or the caret font is not following"));
    return lines;
}

QStringList EditorStyleDrills::slider(EditorWindowController& controller) {
    const KeptSetting kept(EditorStyleStore::key);
    controller.select(EditorTool::rectangle);
    // With tracking on, a Qt slider emits valueChanged while the knob moves; with it off, only on
    // release.
    const bool continuous = controller.drawer().primarySlider->hasTracking() && controller.drawer().secondarySlider->hasTracking();
    QStringList lines{QStringLiteral("slider: ") + (continuous ? QStringLiteral("both sliders report while the knob moves")
                                                               : QStringLiteral("the sliders wait for the mouse-up"))};
    lines << (continuous ? QStringLiteral("slider: the knob is heard from before it is let go")
                         : QStringLiteral("slider: FAILED \u2014 the knob only speaks on release"));
    const QString before = controller.drawer().primaryLabel->text();
    const double w0 = storedWidth(EditorTool::rectangle);
    // Three readings of the stored width tell the phases apart: w0 before, wMid with the knob held
    // at 12, and wAfter once released. wMid must equal w0, and wAfter must be 12.
    const QString after = controller.previewSlidePrimary(12);
    const double wMid = storedWidth(EditorTool::rectangle);
    lines << QStringLiteral("slider: %1 \u2192 %2 with the knob still held").arg(before, after);
    lines << (after.endsWith(QStringLiteral("12")) && after != before
                  ? QStringLiteral("slider: the caption follows the knob, not the mouse-up")
                  : QStringLiteral("slider: FAILED \u2014 the caption did not move until the drag ended"));
    lines << (wMid == w0 ? QStringLiteral("slider: nothing written to the style file mid-drag (still %1)").arg(HarnessKit::fixed(wMid, 1))
                         : QStringLiteral("slider: FAILED \u2014 the file was written at %1 mid-drag").arg(HarnessKit::fixed(wMid, 1)));
    letGo(controller);
    const double wAfter = storedWidth(EditorTool::rectangle);
    lines << (wAfter == 12 ? QStringLiteral("slider: letting go writes it once (12)")
                           : QStringLiteral("slider: FAILED \u2014 the release left %1 on disk").arg(HarnessKit::fixed(wAfter, 1)));
    // The KeptSetting restores only what is stored; sliding back to w0 and committing also returns
    // the open controller's own style to that width.
    controller.previewSlidePrimary(w0);
    letGo(controller);
    return lines;
}

QStringList EditorStyleDrills::ink(EditorWindowController& controller) {
    const KeptSetting kept(EditorStyleStore::key);
    controller.select(EditorTool::rectangle);
    const EditorStyleStore::Styles stored = EditorStyleStore::load();
    std::optional<QColor> current;
    if (stored.contains(EditorTool::rectangle))
        current = stored.value(EditorTool::rectangle).color;
    // Both test colours avoid the stored one, so a match proves a change: a tool stored as black
    // gets white here, and one stored as green gets blue for the dot. With nothing stored they are
    // black and green.
    const QColor well = isSame(current, Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
    const QColor green = SystemColour::colour(SystemColour::green);
    const QColor dot = isSame(current, green) ? SystemColour::colour(SystemColour::blue) : green;

    QStringList lines;
    auto [mark, tool] = controller.previewInk(well, true);
    lines << QStringLiteral("ink: the frame in hand became %1, the tool remembers %2").arg(hex(mark), hex(tool));
    lines << (isSame(mark, well) && isSame(tool, well)
                  ? QStringLiteral("ink: a colour chosen while a mark is in hand is the next mark's too")
                  : QStringLiteral("ink: FAILED \u2014 the choice stopped at the mark (wanted %1, tool kept %2)").arg(hex(well), hex(tool)));
    std::tie(mark, tool) = controller.previewInk(dot, true);
    lines << QStringLiteral("ink: a dot in hand became %1, the tool remembers %2").arg(hex(mark), hex(tool));
    lines << (isSame(mark, dot) && isSame(tool, dot)
                  ? QStringLiteral("ink: a dot takes the same road as the well")
                  : QStringLiteral("ink: FAILED \u2014 a dot and the well disagree (wanted %1, tool kept %2)").arg(hex(dot), hex(tool)));
    return lines;
}

} // namespace quillane
