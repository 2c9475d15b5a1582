#include "intake/ImageFileHanging.h"

#include "platform/Defaults.h"

#include <QVariant>
#include <cmath>
#include <limits>

namespace quillane {

bool ImageFileHanging::isEnabled() { return Defaults::shared().boolValue(enabledKey, true); }

qint64 ImageFileHanging::limitMB() {
    const QVariant stored = Defaults::shared().value(limitKey);
    switch (stored.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return stored.toLongLong();
    case QMetaType::Double: {
        // The settings file is JSON, where whole numbers may come back as doubles.
        const double value = stored.toDouble();
        const bool whole = std::trunc(value) == value && std::abs(value) < 9.0e18;
        return whole ? qint64(value) : defaultLimitMB;
    }
    default:
        return defaultLimitMB;
    }
}

qint64 ImageFileHanging::limitBytes() {
    const qint64 megabytes = limitMB();
    constexpr qint64 largest = std::numeric_limits<qint64>::max() / bytesPerMB;
    return megabytes > largest ? std::numeric_limits<qint64>::max() : megabytes * bytesPerMB;
}

} // namespace quillane
