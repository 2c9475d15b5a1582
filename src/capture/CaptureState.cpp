/*
 * Chooses the words and the translation to show.
 */
#include "capture/CaptureState.h"

namespace quillane {

std::optional<QString> CaptureState::words() const {
    // Once a reading exists it decides alone: while going or without a find there are no words.
    if (reading) {
        if (const auto* found = std::get_if<Found>(&*reading))
            return found->words;
        return std::nullopt;
    }
    return previewReading;
}

std::optional<QString> CaptureState::shownTranslation() const {
    return translation ? translation : previewTranslation;
}

} // namespace quillane
