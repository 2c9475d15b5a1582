#include "capture/OverlayModel.h"

namespace quillane {

std::optional<QString> OverlayModel::words() const {
    const CaptureState& s = state();
    if (s.reading) {
        if (const auto* found = std::get_if<CaptureState::Found>(&*s.reading))
            return found->words;
        // A reading without found words hides the preview's words too.
        return std::nullopt;
    }
    return preview().previewReading;
}

std::optional<QString> OverlayModel::shownTranslation() const {
    const CaptureState& s = state();
    return s.translation ? s.translation : preview().previewTranslation;
}

bool OverlayModel::isReading() const {
    return state().reading.has_value() || preview().previewReading.has_value();
}

} // namespace quillane
