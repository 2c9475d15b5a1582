#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace quillane {

// The user's named folders as xdg-user-dirs records them in $XDG_CONFIG_HOME/user-dirs.dirs
// (lines such as XDG_DESKTOP_DIR="$HOME/Desktop"). The file is only read, never run. Qt's own
// reading of it takes a relative value as it stands, which would put a saved file in the
// program's working folder.
class UserDirs {
public:
    // The folder XDG_DESKTOP_DIR names, else "Desktop" in the home folder. It may not exist.
    static QString desktop();

    // The folder the text of a user-dirs.dirs file names for XDG_<name>_DIR, read as
    // xdg-user-dir reads it: the last line that names it wins; a value is quoted and starts
    // with "$HOME" (the home folder) or "/"; a backslash keeps the character after it. None
    // when no line names it in that form.
    static std::optional<QString> named(const QByteArray& text, const QByteArray& name,
                                        const QString& home);
};

} // namespace quillane
