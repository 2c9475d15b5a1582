#pragma once

namespace quillane {

// Whether the sound server's default input is muted, asked of PulseAudio directly (Qt does
// not tell). False when the server does not answer within about two seconds.
class InputMute {
public:
    static bool isMuted();
};

} // namespace quillane
