#pragma once

namespace quillane {

// Hands the heap's free pages back to the system. glibc keeps what a program frees: once a
// freed block was large, later ones up to that size come from the heap instead of their own
// mappings, and the heap is only ever shrunk from its top, so a few live blocks above many
// freed pictures hold the lot. Called once a capture or an editor window has let its pictures
// go; it costs a few milliseconds, and nothing is freed by it that is still in use.
class FreedMemory {
public:
    static void giveBack();
};

} // namespace quillane
