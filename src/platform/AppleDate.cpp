#include "platform/AppleDate.h"

#include <cmath>

namespace quillane {

double AppleDate::toSeconds(const QDateTime& date) {
    return double(date.toMSecsSinceEpoch()) / 1000.0 - double(epochOffsetSeconds);
}

QDateTime AppleDate::fromSeconds(double seconds) {
    const double unixMs = (seconds + double(epochOffsetSeconds)) * 1000.0;
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(unixMs)), Qt::UTC);
}

} // namespace quillane
