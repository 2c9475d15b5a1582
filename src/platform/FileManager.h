#pragma once

#include <QString>

namespace quillane {

// Shows a file in the desktop's file manager: selected in its folder through the
// org.freedesktop.FileManager1 service where one runs, else the folder opened.
class FileManager {
public:
    // True when the request was handed to the desktop.
    static bool showItem(const QString& path);
};

} // namespace quillane
