#pragma once

#include <QString>

namespace quillane {

// Copies of a card's file or text put in a folder (the Desktop) under a free name.
class DesktopCopy {
public:
    static constexpr qsizetype maxNameCharacters = 24;

    // The folder plus the name, or, when that is taken, the base name with " 2", " 3" …
    // before the extension ("photo.png", "photo 2.png").
    static QString uniquePath(const QString& folder, const QString& name);

    // A file name for a text: its first non-empty line, trimmed of spaces and tabs, with
    // "/", ":", NUL and leading dots made "-", cut to 24 characters, "Snippet" when nothing
    // is left, then ".txt".
    static QString snippetName(const QString& text);

    // Makes the folder, with its parents, when it is missing; false with the reason in
    // `error` when it is not a folder afterwards.
    static bool makeFolder(const QString& folder, QString* error = nullptr);

    // Copies the file into the folder (made when missing) under a free name (its own, leading
    // dots made "-"); false with the reason in `error`.
    static bool copyFile(const QString& path, const QString& folder, QString* error = nullptr);

    // Writes the text, UTF-8, atomically, into the folder (made when missing) under its
    // snippet name; false with the reason in `error`.
    static bool writeText(const QString& text, const QString& folder, QString* error = nullptr);
};

} // namespace quillane
