#pragma once

#include <QString>

namespace quillane {

// Where the app keeps its files. Everything follows the XDG variables at the moment of the
// call, so tests that point XDG_* at a temporary home never touch the user's own data.
class AppPaths {
public:
    // $XDG_DATA_HOME/Quillane (default ~/.local/share/Quillane).
    static QString dataFolder();
    // $XDG_CACHE_HOME/Quillane (default ~/.cache/Quillane).
    static QString cacheFolder();
    // $XDG_CONFIG_HOME/Quillane (default ~/.config/Quillane).
    static QString configFolder();
    // $XDG_CONFIG_HOME (default ~/.config).
    static QString configHome();
    // $XDG_DATA_HOME (default ~/.local/share).
    static QString dataHome();

    // A file or folder inside the data folder, e.g. dataPath("History.json").
    static QString dataPath(const QString& relative);

    // The Desktop the user's user-dirs.dirs names, else ~/Desktop; it may not exist yet.
    static QString desktopFolder();
    static QString downloadsFolder();

    // Creates the folder with its parents (each one made 0700) and brings the folder itself,
    // opened, to 0700. A link in its place is the user's doing: it is used as it is and its
    // target's mode left alone. True when the folder exists afterwards, private or a link to
    // a folder.
    static bool makePrivateFolder(const QString& path);
    // Brings an existing file of this user's, opened without following a link, to 0600 (read
    // and write for the user alone); a missing file is left missing, a link or anything but a
    // regular file is left as it is. True when the file is now private or not there.
    static bool makePrivateFile(const QString& path);
    // Creates the file empty and 0600 when it is missing, else brings it to 0600.
    static bool ensurePrivateFile(const QString& path);

private:
    static QString xdgOr(const char* variable, const QString& fallbackUnderHome);
};

} // namespace quillane
