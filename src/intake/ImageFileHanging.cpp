/*
 * Reads two settings afresh on each call and makes a usable size limit of whatever the store
 * holds.
 */
#include "intake/ImageFileHanging.h"

#include "platform/Defaults.h"

#include <QVariant>
#include <algorithm>
#include <cmath>

namespace quillane {

bool ImageFileHanging::isEnabled() { return Defaults::shared().boolValue(enabledKey, true); }

qint64 ImageFileHanging::limitMB() {
    const QVariant stored = Defaults::shared().value(limitKey);
    // The stored type decides: the text "20" gives the default 16, while the numbers 0 and 5000
    // give 1 and 1024.
    switch (stored.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return std::clamp(stored.toLongLong(), minLimitMB, maxLimitMB);
    case QMetaType::ULongLong:
        // Clamped while still unsigned: a huge value converted first would turn negative and end
        // as 1 instead of 1024.
        return qint64(std::clamp(stored.toULongLong(), quint64(minLimitMB), quint64(maxLimitMB)));
    case QMetaType::Double: {
        // The settings file is JSON, where whole numbers may come back as doubles.
        const double value = stored.toDouble();
        if (!std::isfinite(value) || std::trunc(value) != value)
            return defaultLimitMB;
        // Clamped before the cast, because casting a double outside the range of qint64 is
        // undefined.
        return qint64(std::clamp(value, double(minLimitMB), double(maxLimitMB)));
    }
    default:
        return defaultLimitMB;
    }
}

qint64 ImageFileHanging::limitBytes() { return limitMB() * bytesPerMB; }

} // namespace quillane
