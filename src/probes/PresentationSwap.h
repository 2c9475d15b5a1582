#pragma once

#include <QString>
#include <optional>

namespace quillane {

// Where a translation goes ("translationPresentation") kept in memory for the life of this
// object; the overlay gets its real storage back when the object goes, whichever way the
// check ends.
class PresentationSwap {
public:
    PresentationSwap();
    ~PresentationSwap();
    PresentationSwap(const PresentationSwap&) = delete;
    PresentationSwap& operator=(const PresentationSwap&) = delete;

    std::optional<QString> stored;
};

} // namespace quillane
