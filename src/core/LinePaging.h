#pragma once

#include <optional>

namespace quillane {

// The arithmetic of the line's pages over a list of `count` matching cards, of which a page
// shows `fits` (taken as at least 1). The stored offset is kept as set; readers clamp it.
class LinePaging {
public:
    // The index of the first card of the page.
    static int pageStart(int panOffset, int count, int fits);
    // The offset that brings the card at `index` to the middle of the page, or nothing when
    // it is on the page already.
    static std::optional<int> centredOffset(int panOffset, int index, int count, int fits);
    // The offset after a step of `step` cards (negative for backwards).
    static int panned(int panOffset, int step, int count, int fits);

private:
    static int maxOffset(int count, int fits);
};

} // namespace quillane
