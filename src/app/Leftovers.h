#pragma once

namespace quillane {

// What a killed run can leave behind, removed at launch: the temporary files of whole-file
// writes beside the stores, the pictures and the settings, and the working folder of an export
// that never took its name. A few listings of small folders, on the main thread before
// anything there writes, so that no write of this run can be taken for a leftover; the
// program runs once per user, so no other run is writing either.
class Leftovers {
public:
    static void remove();
};

} // namespace quillane
