#pragma once

#include <QString>

namespace quillane {

// A picture that could not be written back.
struct EditorError {
    QString path;

    // "Could not write" in the app's language, a space and the file's name.
    QString description() const;
};

} // namespace quillane
