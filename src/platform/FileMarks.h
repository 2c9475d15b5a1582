#pragma once

#include <QByteArray>
#include <QString>

namespace quillane {

// User extended attributes ("user.*") on files. File systems without them simply answer
// false; nothing here throws or aborts.
class FileMarks {
public:
    // Sets the attribute `name` to `value`; false when the file system refuses.
    static bool set(const QString& path, const QByteArray& name, const QByteArray& value);
    // Whether the attribute is present, whatever its value or length.
    static bool has(const QString& path, const QByteArray& name);
};

} // namespace quillane
