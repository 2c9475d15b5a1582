/*
 * Chooses a failed grab's wording: `failed` keeps its own text, any other kind's text is looked up
 * through Localization.
 */
#include "capture/GrabFailure.h"

#include "core/Localization.h"

namespace quillane {

QString GrabFailure::describe(const ScreenGrabError& error) {
    if (error.kind() == ScreenGrabError::Kind::failed)
        return error.text();
    return Localization::string(error.text());
}

} // namespace quillane
