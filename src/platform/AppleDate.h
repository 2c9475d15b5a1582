#pragma once

#include <QDateTime>

namespace quillane {

// Dates in stored JSON are seconds since 2001-01-01 00:00:00 UTC, as a double.
class AppleDate {
public:
    static constexpr qint64 epochOffsetSeconds = 978307200; // 2001-01-01 in Unix time

    static double toSeconds(const QDateTime& date);
    // Millisecond precision; the result is in UTC. Invalid for a number that is not finite or
    // that no date can hold.
    static QDateTime fromSeconds(double seconds);
};

} // namespace quillane
