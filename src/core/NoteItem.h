#pragma once

#include <QString>

namespace quillane {

// One line of a note, parsed: what its mark makes of it and the text after the mark.
struct NoteItem {
    enum class Kind { text, bullet, todo, numbered };

    QString text;            // the line without its mark
    Kind kind = Kind::text;
    bool done = false;       // only ever true for a tick box that is ticked
    QString mark;            // exactly as typed, trailing blank included; empty for a plain line

    bool isTodo() const { return kind == Kind::todo; }
    bool operator==(const NoteItem&) const = default;
};

} // namespace quillane
