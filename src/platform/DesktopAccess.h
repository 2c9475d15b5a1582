#pragma once

namespace quillane {

// What the desktop lets this program reach, read on the spot without asking anything:
// whether the screen can be read and whether there is an audio input to record from.
class DesktopAccess {
public:
    // A one-pixel read of the root window answers.
    static bool canReadScreen();
    // The audio system offers at least one input device.
    static bool hasAudioInput();
};

} // namespace quillane
