#pragma once

namespace quillane {

// Tesseract spreads each reading over every core through OpenMP; on a busy machine its
// spinning threads make one picture take many times as long, and they take the cores the rest
// of the desktop wants. OpenMP's runtime (libgomp, loaded before main begins: Qt Core needs it
// too) reads OMP_THREAD_LIMIT only as it loads, so the limit has to be in the environment
// before the program starts.
class OpenMPThreadLimit {
public:
    static constexpr const char* variable = "OMP_THREAD_LIMIT";

    // When OMP_THREAD_LIMIT is not set: sets it to 1 and runs this program again in place, in
    // the same process with the same arguments. Returns when the variable was already set (a
    // limit of the user's own is kept) or the program could not be run again.
    static void ensureOne(char** argv);
};

} // namespace quillane
