/*
 * Clamps page offsets between 0 and the start of the last full page.
 */
#include "core/LinePaging.h"

#include <algorithm>

namespace quillane {

int LinePaging::maxOffset(int count, int fits) { return std::max(count - std::max(fits, 1), 0); }

int LinePaging::pageStart(int panOffset, int count, int fits) {
    return std::min(std::max(panOffset, 0), maxOffset(count, fits));
}

std::optional<int> LinePaging::centredOffset(int panOffset, int index, int count, int fits) {
    const int page = std::max(fits, 1);
    const int last = maxOffset(count, fits);
    const int current = panOffset <= 0 ? 0 : std::min(panOffset, last);
    if (index >= current && index < current + page)
        return std::nullopt;
    // For an even page the card sits just before the middle: from offset 0, with index 8, count 20
    // and fits 4, the offset is 8 - 1 = 7, showing 7 to 10.
    return std::min(last, std::max(0, index - (page - 1) / 2));
}

int LinePaging::panned(int panOffset, int step, int count, int fits) {
    return std::min(maxOffset(count, fits), std::max(panOffset + step, 0));
}

} // namespace quillane
