/*
 * Keeps the pictures its paint engine passes on, in painting order, and notes which painted
 * devices drew something else. firstPlaced_ remembers where each device's first picture lies, so a
 * refusal can tell where that device's painting began. takePlaced() empties only placed_, so
 * restart() has to come before recording goes on.
 */
#include "platform/PictureRecorder.h"

#include "platform/PictureRecordingEngine.h"

#include <cmath>

namespace quillane {

PictureRecorder::PictureRecorder(QSize size, double pixelRatio, int dotsPerInch)
    : size_(size), pixelRatio_(pixelRatio), dotsPerInch_(dotsPerInch),
      engine_(std::make_unique<PictureRecordingEngine>(*this)) {}

PictureRecorder::~PictureRecorder() = default;

QPaintEngine* PictureRecorder::paintEngine() const {
    return engine_.get();
}

void PictureRecorder::restart() {
    placed_.clear();
    refusals_.clear();
    firstPlaced_.clear();
}

qsizetype PictureRecorder::firstPlacedOf(const QPaintDevice* painted) const {
    for (const auto& [device, at] : firstPlaced_)
        if (device == painted)
            return at;
    // The current count doubles as "none yet", since recorded positions lie below it.
    return placed_.size();
}

void PictureRecorder::place(Placed picture) {
    if (firstPlacedOf(picture.painted) == placed_.size())
        firstPlaced_.append({picture.painted, placed_.size()});
    placed_.append(std::move(picture));
}

void PictureRecorder::refuse(const QPaintDevice* painted) {
    // One refusal is kept for each device. If A placed pictures 0 and 1 and B placed 2, a refusal
    // for B gets firstAt 2, and one for a device without pictures gets 3.
    for (const Refusal& refusal : std::as_const(refusals_))
        if (refusal.painted == painted)
            return;
    refusals_.append({painted, firstPlacedOf(painted)});
}

int PictureRecorder::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth:
        return size_.width();
    case PdmHeight:
        return size_.height();
    case PdmWidthMM:
        // 960 pixels at 96 dots per inch give 254 mm.
        return int(std::lround(size_.width() * 25.4 / dotsPerInch_));
    case PdmHeightMM:
        return int(std::lround(size_.height() * 25.4 / dotsPerInch_));
    case PdmNumColors:
        return 0;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return dotsPerInch_;
    case PdmDevicePixelRatio:
        return int(std::lround(pixelRatio_));
    case PdmDevicePixelRatioScaled:
        // Fixed-point form, which keeps the fraction: a ratio of 1.5 becomes 2 in the whole-number
        // metric above.
        return int(std::lround(pixelRatio_ * devicePixelRatioFScale()));
    }
    return QPaintDevice::metric(metric);
}

} // namespace quillane
