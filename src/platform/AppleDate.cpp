#include "platform/AppleDate.h"

#include <cmath>

namespace quillane {

double AppleDate::toSeconds(const QDateTime& date) {
    return double(date.toMSecsSinceEpoch()) / 1000.0 - double(epochOffsetSeconds);
}

QDateTime AppleDate::fromSeconds(double seconds) {
    const double unixMs = (seconds + double(epochOffsetSeconds)) * 1000.0;
    // Past this the milliseconds do not fit the 64-bit count a date is made from.
    if (!std::isfinite(unixMs) || std::abs(unixMs) >= 9.2e18)
        return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(unixMs)), Qt::UTC);
}

} // namespace quillane
