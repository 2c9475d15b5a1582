/*
 * Gives the toolbar's areas in global coordinates, from the same CaptureBar layout that presses
 * are tested against. shot() and reading() answer for different states: the first gives nothing in
 * long mode or during a reading, the second nothing unless a reading is there and no translation
 * is running. Each call lays the bar out afresh, so an answer holds only until the state changes.
 */
#include "capture/BarOnScreen.h"

#include "capture/CaptureBar.h"
#include "capture/CaptureSurface.h"

namespace quillane {

namespace {

QRectF global(const CaptureSurface& surface, const QRectF& view) {
    // The rect is shifted by the screen's corner: x 10 on a screen whose frame starts at 1920
    // becomes 1930. An empty rect stays as it is, so an area that was not laid out gets no
    // position.
    return view.isEmpty() ? view : view.translated(surface.screenFrame().topLeft());
}

} // namespace

std::optional<BarOnScreen::Shot> BarOnScreen::shot(const CaptureSurface& surface) {
    const CaptureState& s = surface.state();
    if (s.mode == CaptureState::Mode::long_ || s.isReading())
        return std::nullopt;
    const CaptureBar::Bar bar = CaptureBar::layout(surface);
    // An empty read area is taken as the sign that the layout holds no row of capture tools.
    if (bar.read.isEmpty())
        return std::nullopt;
    const auto g = [&surface](const QRectF& view) { return global(surface, view); };
    // Values reach Shot by position, so this order must follow its declaration.
    return Shot{g(bar.capsule),      g(bar.button),          g(bar.language),
                g(bar.languageMenu), g(bar.presentation),    g(bar.presentationMenu),
                g(bar.long_),        g(bar.read),            g(bar.colour),
                g(bar.edit),         g(bar.again),           g(bar.confirm)};
}

std::optional<BarOnScreen::Reading> BarOnScreen::reading(const CaptureSurface& surface) {
    const CaptureState& s = surface.state();
    if (!s.isReading() || s.translating)
        return std::nullopt;
    const CaptureBar::Bar bar = CaptureBar::layout(surface);
    return Reading{global(surface, bar.capsule), global(surface, bar.close),
                   global(surface, bar.done), global(surface, bar.second)};
}

QList<QPair<QString, QRectF>> BarOnScreen::languageRows(const CaptureSurface& surface) {
    QList<QPair<QString, QRectF>> rows;
    for (const auto& [code, row] : CaptureBar::layout(surface).languageRows)
        rows.append({code, global(surface, row)});
    return rows;
}

QList<QPair<QString, QRectF>> BarOnScreen::presentationRows(const CaptureSurface& surface) {
    QList<QPair<QString, QRectF>> rows;
    // Each row is named by the same raw value that a press on it writes to the setting.
    for (const auto& [way, row] : CaptureBar::layout(surface).presentationRows)
        rows.append({CaptureSurface::PresentationSetting::rawValue(way), global(surface, row)});
    return rows;
}

} // namespace quillane
