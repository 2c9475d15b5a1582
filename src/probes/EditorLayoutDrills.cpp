/*
 * Drives an editor window through its controller and turns what it reads back into report lines,
 * with failures written into the text and not thrown. The drills act on the window they are given,
 * so their effects stay: hints leaves the shortcut switch on and drawer leaves the select tool
 * chosen. The placement, fitting and bars drills only measure.
 */
#include "probes/EditorLayoutDrills.h"

#include "editor/EditorWindowController.h"
#include "editor/ImageEditor.h"
#include "core/ShortcutHints.h"
#include "editor/StyleDrawer.h"
#include "platform/Defaults.h"
#include "probes/HarnessKit.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <functional>

namespace quillane {

namespace {

// Cuts the fraction off toward zero, so 4.9 prints as 4 and -0.6 as 0. The comparisons use the
// full values, and a printed 0 can stand for a small gap.
QString whole(double value) {
    return QString::number(static_cast<long long>(value));
}

// The order is that of allCases, and hints compares whole lists, so the right letters in another
// order fail as well.
QStringList expectedHints() {
    QStringList letters;
    for (EditorTool tool : EditorTools::allCases())
        letters << EditorTools::key(tool).toUpper();
    return letters;
}

// Screen numbers count up from the bottom of the primary screen, as the report reads them.
double upward(double y) {
    // On a primary screen 900 high, y = 210 becomes 690. Without a primary screen only the sign is
    // turned.
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().height() - y : -y;
}

QString rectText(const QRectF& r) {
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

QStringList EditorLayoutDrills::placement(EditorWindowController& controller) {
    QStringList lines;
    QWidget* window = controller.window();
    // The window's own size and minimum height leave out the frame around it, so the decorations
    // are added to both to ask for an outer frame.
    const QSize decorations = ImageEditor::decorations(window);
    const std::optional<QRect> found =
        ImageEditor::shared().underTheLineFrame(window->size() + decorations, window->minimumHeight() + decorations.height());
    // The drill carries on with an empty frame, so the measurements are still reported; the test
    // of `found` further down then gives the FAILED line.
    if (!found)
        lines << QStringLiteral("place: no screen to place it on");
    const QRect frame = found.value_or(QRect());
    const ImageEditor& editor = ImageEditor::shared();
    QScreen* screen = editor.screenUnderPointer ? editor.screenUnderPointer() : QGuiApplication::primaryScreen();
    const QRect visible = screen ? screen->availableGeometry() : QRect();
    const std::optional<QRect> line = editor.lineFrame ? editor.lineFrame() : std::nullopt;
    // QRect::bottom() is the last row inside, hence the + 1: a panel at top 30 and 180 high has
    // bottom() 209 and ends at 210. Without a panel, a depth of 210 below the top of the available
    // area stands in.
    const double strip = line ? line->bottom() + 1 : visible.top() + 210;
    lines << QStringLiteral("place: strip ends at %1%2, screen bottom at %3; window %4,%5 %6\u00D7%7")
                 .arg(whole(upward(strip)),
                      line ? QString() : QStringLiteral(" (no panel on screen \u2014 the depth it would be)"),
                      whole(upward(visible.bottom() + 1)), whole(frame.left()), whole(upward(frame.bottom() + 1)),
                      whole(frame.width()), whole(frame.height()));
    // Only the vertical position is judged. Touching the strip or the bottom of the available area
    // passes, with half a point to spare.
    if (found && frame.top() >= strip - 0.5 && frame.bottom() + 1 <= visible.bottom() + 1 + 0.5)
        lines << QStringLiteral("place: the window opens under the strip and on the screen");
    else
        lines << QStringLiteral("place: FAILED \u2014 the window is not under the strip");
    return lines;
}

QStringList EditorLayoutDrills::hints(EditorWindowController& controller) {
    const QStringList expected = expectedHints();
    QStringList shown = controller.previewShortcutHints();
    QStringList lines{QStringLiteral("hints: %1 of %2 corners carry a key \u2014 %3")
                          .arg(shown.size())
                          .arg(expected.size())
                          .arg(shown.join(u' '))};
    // A wrong starting list ends the drill here, since the switch and baseline checks below
    // compare against the same expected letters.
    if (shown != expected) {
        lines << QStringLiteral("hints: showing [%1] where [%2] was asked for")
                     .arg(shown.join(QStringLiteral(", ")), expected.join(QStringLiteral(", ")))
              << QStringLiteral("hints: FAILED \u2014 a corner is carrying the wrong letter, or none");
        return lines;
    }
    // The corners are read after each change on the same open window, so a switch that took effect
    // only in new windows would fail. It must be turned back on before the baselines are read.
    ShortcutHints::setEnabled(false);
    const QStringList off = controller.previewShortcutHints();
    ShortcutHints::setEnabled(true);
    const QStringList on = controller.previewShortcutHints();
    lines << QStringLiteral("hints: switch off \u2192 %1 corners, back on \u2192 %2").arg(off.size()).arg(on.size());
    lines << (off.isEmpty() && on == expected ? QStringLiteral("hints: the switch reaches a window that is already open")
                                              : QStringLiteral("hints: FAILED \u2014 the switch did not reach the corners"));
    const QList<double> baselines = controller.previewHintBaselines();
    QStringList texts;
    for (double baseline : baselines)
        texts << HarnessKit::fixed(baseline, 1);
    // An empty list has no largest or smallest element to dereference, so its spread is 0; the
    // size comparison below still fails it. Baselines of 12.0 and 12.4 pass, 12.0 and 12.5 do not.
    const double spread = baselines.isEmpty() ? 0
                                              : *std::max_element(baselines.begin(), baselines.end()) -
                                                    *std::min_element(baselines.begin(), baselines.end());
    lines << QStringLiteral("hints: the corners are drawn at ") + texts.join(u' ');
    if (baselines.size() == expected.size() && spread < 0.5)
        lines << QStringLiteral("hints: all %1 on one line (spread %2 pt)").arg(expected.size()).arg(HarnessKit::fixed(spread, 1));
    else
        lines << QStringLiteral("hints: FAILED \u2014 the corners span %1 pt").arg(HarnessKit::fixed(spread, 1));
    return lines;
}

QStringList EditorLayoutDrills::drawer(EditorWindowController& controller) {
    // isHidden() tells the island's own state, whereas isVisible() would also depend on its
    // parents being shown.
    const auto hidden = [&] { return controller.drawer().island()->isHidden(); };
    controller.select(EditorTool::rectangle);
    const bool h1 = hidden();
    controller.previewPressTool(EditorTool::rectangle);
    const bool h2 = hidden();
    controller.previewPressTool(EditorTool::rectangle);
    const bool h3 = hidden();
    controller.select(EditorTool::select);
    const bool h4 = hidden();
    QStringList lines{QStringLiteral("drawer: rectangle open=%1, press again folded=%2, press again unfolded=%3, cursor hidden=%4")
                          .arg(HarnessKit::boolText(!h1), HarnessKit::boolText(h2), HarnessKit::boolText(!h3),
                               HarnessKit::boolText(h4))};
    // The wanted sequence of hidden states is false, true, false, true: selecting opens, the two
    // presses fold and unfold, and the select tool hides the drawer.
    lines << (!h1 && h2 && !h3 && h4 ? QStringLiteral("drawer: follows the tool, and folds on a second press")
                                     : QStringLiteral("drawer: FAILED \u2014 one of the four states is wrong"));
    return lines;
}

QStringList EditorLayoutDrills::fitting(QWidget* content) {
    QStringList outside;
    // The walk calls itself by name, which is why it is a std::function captured by reference. A
    // hidden widget ends its branch, so nothing below it is measured.
    std::function<void(QWidget*, int)> visit = [&](QWidget* view, int depth) {
        if (view->isHidden())
            return;
        const QRectF r = QRectF(view->mapTo(content, QPoint(0, 0)), QSizeF(view->size()));
        // Only the left and right edges are tested. In content 800 wide, a widget at 700 that is
        // 101 wide ends at 801, beyond 800.5, and is listed.
        if (r.right() > content->width() + 0.5 || r.left() < -0.5)
            outside << QStringLiteral("  depth %1: %2 %3")
                           .arg(depth)
                           .arg(QString::fromLatin1(view->metaObject()->className()).section(QStringLiteral("::"), -1),
                                rectText(r));
        // children() also holds objects that are not widgets, which the cast drops. Child windows
        // are skipped because they are not laid out inside the content.
        for (QObject* child : view->children())
            if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
                visit(widget, depth + 1);
    };
    visit(content, 0);
    if (outside.isEmpty())
        return {QStringLiteral("preview: everything fits")};
    return {QStringLiteral("preview: outside the window\n") + outside.join(u'\n')};
}

QStringList EditorLayoutDrills::bars(EditorWindowController& controller, double width) {
    const QList<QRectF> frames = controller.previewBarFrames();
    if (frames.size() != 3)
        return {QStringLiteral("bars: %1 of 3 found").arg(frames.size())};
    // The frames must come in left to right order. Bars at 10–110, 118–300 and 304–400 have gaps
    // of 8 and 4, so 4 is reported; a negative gap is an overlap, and a gap of exactly 0 is
    // reported with the overlaps. `width` is only quoted in the text.
    const double tightest = std::min(frames[1].left() - frames[0].right(), frames[2].left() - frames[1].right());
    if (tightest > 0)
        return {QStringLiteral("bars: three, tightest gap %1 pt at %2 wide").arg(whole(tightest), whole(width))};
    return {QStringLiteral("bars: OVERLAP by %1 pt at %2 wide").arg(whole(-tightest), whole(width))};
}

} // namespace quillane
