/*
 * Reads and writes the choice between card and in-place translation as a string, through two
 * replaceable hooks. Both start empty; read() installs the real storage when the read hook is
 * empty.
 */
#include "capture/PresentationSetting.h"

#include "platform/Defaults.h"

#include <QVariant>

namespace quillane {

std::function<std::optional<QString>()> PresentationSetting::readSetting;
// Stays empty until restoreRealStorage() or a caller sets it; calling an empty std::function
// throws.
std::function<void(const std::optional<QString>&)> PresentationSetting::writeSetting;

void PresentationSetting::restoreRealStorage() {
    readSetting = []() -> std::optional<QString> {
        const QVariant value = Defaults::shared().value(key);
        // A stored value of another type counts as not set.
        if (value.typeId() != QMetaType::QString)
            return std::nullopt;
        return value.toString();
    };
    writeSetting = [](const std::optional<QString>& value) {
        if (value)
            Defaults::shared().set(key, *value);
        else
            Defaults::shared().remove(key);
    };
}

CaptureState::Presentation PresentationSetting::read() {
    if (!readSetting)
        restoreRealStorage();
    // Anything but "inPlace", a missing value included, means the card.
    return readSetting() == QStringLiteral("inPlace") ? CaptureState::Presentation::inPlace
                                                      : CaptureState::Presentation::card;
}

QString PresentationSetting::rawValue(CaptureState::Presentation presentation) {
    return presentation == CaptureState::Presentation::inPlace ? QStringLiteral("inPlace")
                                                               : QStringLiteral("card");
}

} // namespace quillane
