#pragma once

namespace quillane {

// What the program keeps names the user's copies, their programs and times: its data folder,
// the logs and the settings are for the user alone. At launch the folders are brought to
// 0700 and the log and settings files (and the file dialog's QtProject.conf) to 0600, whatever
// mode an earlier version left.
class PrivateStorage {
public:
    static void secure();
};

} // namespace quillane
