#pragma once

#include "capture/CaptureTarget.h"

#include <QString>
#include <optional>

namespace quillane {

// The capture self-test's check of choosing: a click on a window chooses it without taking
// it and a double click takes it; Space makes the whole screen the selection and Return takes
// it; the edit chip and E hand the chosen window, else the selection, to the editor.
class WindowChoiceChecks {
public:
    static QString chooseLine();

    // "nothing", "window 4242" or "region 240×120" (whole points, cut toward zero).
    static QString describe(const std::optional<CaptureTarget>& target);
};

} // namespace quillane
