#pragma once

#include <QString>

namespace quillane {

// The desktop's Trash, in the freedesktop.org layout.
class Trash {
public:
    // Posted on the notification bus after each successful move, with the path as object, so
    // that what was kept of a file elsewhere can go with it.
    static inline const QString trashedNotification = QStringLiteral("app.quillane.fileTrashed");

    // Moves the file or folder to the Trash. False on failure, with the reason in `error`.
    static bool moveToTrash(const QString& path, QString* error = nullptr);
};

} // namespace quillane
