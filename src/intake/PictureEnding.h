#pragma once

#include <QString>

namespace quillane {

// Whether a file in a watched folder has been written to its end, told from its first and
// last bytes alone: a PNG ends with its IEND chunk and a JPEG with its end-of-image marker
// (FF D9); the bytes of any other file tell nothing. Blocking: runs off the main thread.
class PictureEnding {
public:
    enum class State {
        whole,      // a PNG or JPEG that has its end
        unfinished, // empty, a PNG or JPEG without its end yet, or no regular file
        unmarked,   // no kind whose end shows, or a file this user may not read: only holding
                    // still tells
    };

    // Looks at a regular file only, without following a link.
    static State of(const QString& path);
};

} // namespace quillane
