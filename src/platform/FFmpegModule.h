#pragma once

namespace quillane {

class LoadedModule;

// The module that carries everything made with FFmpeg (movie pictures, audio files). It is
// opened when a caller first needs one of its functions, so FFmpeg's libraries are neither
// linked nor resident before that.
class FFmpegModule {
public:
    // The one module, shared by the movie pictures and the audio files.
    static LoadedModule& module();
};

} // namespace quillane
