/*
 * Looks up the frame function in the FFmpeg module at run time and calls it, giving no picture
 * when the lookup or the call fails.
 */
#include "platform/VideoFrame.h"

#include "platform/FFmpegModule.h"
#include "platform/LoadedModule.h"

namespace quillane {

namespace {

using FirstFrame = bool(const QString& path, int maxPixels, QImage* frame);

// Loaded once, by whichever thread asks first.
FirstFrame* firstFrameFunction() {
    // C++ initialises a local static once even when threads race for it. A null result is kept
    // too, so the lookup is not tried again.
    static FirstFrame* const function = FFmpegModule::module().function<FirstFrame>("quillane_first_video_frame");
    return function;
}

} // namespace

std::optional<QImage> VideoFrame::first(const QString& path, int maxPixels) {
    if (maxPixels <= 0)
        return std::nullopt;
    FirstFrame* const function = firstFrameFunction();
    QImage frame;
    if (!function || !function(path, maxPixels, &frame))
        return std::nullopt;
    return frame;
}

} // namespace quillane
