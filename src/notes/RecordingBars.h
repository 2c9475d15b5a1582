#pragma once

#include <QList>
#include <optional>

namespace quillane {

// The 20-bar level profile of a voice take, and the meter's rule from a peak to a level.
class RecordingBars {
public:
    static constexpr int count = 20;

    // Twenty bars of 0 to 100 from the take's level samples: a young take grows in from the
    // right (zeros first); a longer one keeps the largest sample of each twentieth.
    static QList<int> from(const QList<int>& samples);

    // A meter peak (dBFS) as a level: -70 dB and below 0, -10 dB and above 100, linear in
    // decibels between, truncated.
    static int level(float peakDecibels);
    // The meter's reading of a peak: none at -110 dB or below, for NaN and for minus infinity.
    static std::optional<int> reading(float peakDecibels);
};

} // namespace quillane
