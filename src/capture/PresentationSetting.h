#pragma once

#include "capture/CaptureState.h"

#include <QString>
#include <functional>
#include <optional>

namespace quillane {

// Where a translation goes, stored under "translationPresentation" through hooks a harness
// can swap for an in-memory pair.
struct PresentationSetting {
    static inline const QString key = QStringLiteral("translationPresentation");
    static std::function<std::optional<QString>()> readSetting;
    static std::function<void(const std::optional<QString>&)> writeSetting;
    static void restoreRealStorage();
    static CaptureState::Presentation read();
    static QString rawValue(CaptureState::Presentation presentation);
};

} // namespace quillane
