/*
 * Reduces a take's level samples to the panel's fixed number of bars and maps meter peaks to
 * levels, keeping no state.
 */
#include "notes/RecordingBars.h"

#include <algorithm>
#include <cmath>

namespace quillane {

QList<int> RecordingBars::from(const QList<int>& samples) {
    const qsizetype n = samples.size();
    if (n < count) {
        QList<int> bars(count - n, 0);
        bars.append(samples);
        return bars;
    }
    QList<int> bars;
    bars.reserve(count);
    for (qsizetype bar = 0; bar < count; ++bar) {
        const qsizetype start = n * bar / count;
        // With 50 samples bar 0 takes indexes 0 and 1, bar 1 takes 2 to 4; the neighbouring slices
        // leave no gap.
        const qsizetype end = std::min(std::max(start + 1, n * (bar + 1) / count), n);
        bars.append(*std::max_element(samples.begin() + start, samples.begin() + end));
    }
    return bars;
}

int RecordingBars::level(float peakDecibels) {
    const float scaled = (peakDecibels + 70.0f) / 60.0f * 100.0f;
    // NaN would pass through the clamp, and casting it to int is undefined.
    if (std::isnan(scaled))
        return 0;
    return int(std::clamp(std::trunc(scaled), 0.0f, 100.0f));
}

std::optional<int> RecordingBars::reading(float peakDecibels) {
    if (std::isnan(peakDecibels) || peakDecibels <= -110.0f)
        return std::nullopt;
    return level(peakDecibels);
}

} // namespace quillane
