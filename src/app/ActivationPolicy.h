#pragma once

namespace quillane {

// How the app presents itself on the desktop. As an accessory it has no main window and no
// task-bar entry, and closing its last window does not end it.
class ActivationPolicy {
public:
    static void setAccessory();
    static bool isAccessory();
};

} // namespace quillane
