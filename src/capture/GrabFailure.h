#pragma once

#include "platform/ScreenGrabError.h"

#include <QString>

namespace quillane {

// The words a failed screen grab is reported with.
class GrabFailure {
public:
    // A failure's own text as it came; the others' fixed texts in the user's language.
    static QString describe(const ScreenGrabError& error);
};

} // namespace quillane
