#pragma once

namespace quillane {

// Keeps what the program frees from staying with it. glibc keeps what a program frees: once a
// freed block was large, later ones up to that size (32 MB) come from the heaps instead of
// their own mappings, and a heap's pages go back only where no live block remains, so a few
// small blocks among many freed pictures hold the lot.
class FreedMemory {
public:
    // Every block of 128 KiB or more (a picture, a frame of a long capture) gets a mapping of
    // its own, returned whole when it is freed. Called first thing in `main`, before any thread.
    static void keepLargeBlocksApart();

    // Hands the heaps' free pages back to the system. Called once a capture or an editor window
    // has let its pictures go; it costs a few milliseconds, and frees nothing still in use.
    static void giveBack();
};

} // namespace quillane
