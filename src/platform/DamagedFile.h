#pragma once

#include <QString>
#include <optional>

namespace quillane {

// A stored file that could not be read is moved aside beside itself, as
// "<name>.corrupt-<yyyyMMdd-HHmmss>" (with "-2", "-3"… when that name is taken), readable by
// the user alone, so that the next save starts afresh without destroying what the user had.
class DamagedFile {
public:
    // Moves `path` aside and logs one line naming the new file, "<what> could not be read;
    // set aside as …". The new path; none when the file could not be moved (also logged).
    static std::optional<QString> setAside(const QString& path, const QString& what);
};

} // namespace quillane
