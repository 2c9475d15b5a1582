#include "capture/OverlayView.h"

namespace quillane {

std::optional<QString> OverlayView::words() const {
    const CaptureState& s = state();
    if (s.reading) {
        if (const auto* found = std::get_if<CaptureState::Found>(&*s.reading))
            return found->words;
        // Read but not found: the preview must not fill in.
        return std::nullopt;
    }
    return preview().previewReading;
}

std::optional<QString> OverlayView::shownTranslation() const {
    const CaptureState& s = state();
    return s.translation ? s.translation : preview().previewTranslation;
}

bool OverlayView::isReading() const {
    return state().reading.has_value() || preview().previewReading.has_value();
}

} // namespace quillane
