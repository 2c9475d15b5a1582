#pragma once

#include <QString>
#include <optional>

namespace quillane {

// A request file a developer leaves in a folder every user can write to (/tmp). It counts only
// as a regular file owned by this user, looked at without following a symbolic link: anything
// else at the path (a link, another user's file, a FIFO, a folder) is absent and left alone.
class RequestFile {
public:
    // What is read of a file at most: a request is a line or two.
    static constexpr qsizetype cap = 4096;

    // The text of the file; none when it does not count, cannot be read or is not UTF-8. Of a
    // file longer than `cap`, only the lines that end within its first `cap` bytes, and none
    // when its first line goes on past them.
    static std::optional<QString> read(const QString& path);
    // Deletes the file when it counts; a failure is ignored.
    static void remove(const QString& path);
};

} // namespace quillane
