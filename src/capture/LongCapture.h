#pragma once

#include <QPointF>
#include <QRectF>
#include <optional>

namespace quillane {

class OverlayControls;

// The long scrolling capture on the overlay: entering it on an area, sampling the area every
// 0.3 s and growing the picture with the stitcher, the pointer over the toolbar, and Done.
// Rectangles and points are y-up global points unless named view points.
class LongCapture {
public:
    enum class Decision { picture, ordinary, nothing };
    static constexpr int samplingMs = 300;

    static void enter(OverlayControls& surface, const QRectF& rect);
    static void sample(OverlayControls& surface);
    static void finish(OverlayControls& surface);
    // A press of the overlay itself in long mode (view point): Done pill, ✕, or nothing.
    static void press(OverlayControls& surface, QPointF view);
    // The pointer over the Done bar (global point), or gone from it.
    static void setPointerOnBar(OverlayControls& surface, const std::optional<QPointF>& global);
    // "Capture long: Done with N frame(s) → picture" decides by the kept frames.
    static Decision decide(int frames, bool hasSelection);
};

} // namespace quillane
