#pragma once

namespace quillane {

// The module that carries everything made with FFmpeg (movie pictures, audio files). It is
// opened when a caller first needs one of its functions, so FFmpeg's libraries are neither
// linked nor resident before that.
class FFmpegModule {
public:
    // The module's function of that name; nullptr (and a log line) when the module or the
    // function cannot be found.
    static void* resolve(const char* name);
};

} // namespace quillane
