#pragma once

namespace quillane::test {

// Moves the pointer to the global position the way a mouse does, through XTest, so that the
// program hears the motion (xdotool's "mousemove" warps the pointer, which no device
// reports). False without a display.
bool movePointer(int x, int y);

} // namespace quillane::test
