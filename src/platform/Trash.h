#pragma once

#include <QString>

namespace quillane {

// The desktop's Trash, in the freedesktop.org layout.
class Trash {
public:
    // Moves the file or folder to the Trash. False on failure, with the reason in `error`.
    static bool moveToTrash(const QString& path, QString* error = nullptr);
};

} // namespace quillane
