/*
 * Points the overlay's two static storage functions at a field of this object, and undoes that on
 * destruction.
 */
#include "probes/PresentationSwap.h"

#include "capture/CaptureSurface.h"

namespace quillane {

PresentationSwap::PresentationSwap() {
    // Both functions hold this object's address, so they must not outlive it.
    CaptureSurface::PresentationSetting::readSetting = [this] { return stored; };
    CaptureSurface::PresentationSetting::writeSetting =
        [this](const std::optional<QString>& value) { stored = value; };
}

PresentationSwap::~PresentationSwap() { CaptureSurface::PresentationSetting::restoreRealStorage(); }

} // namespace quillane
