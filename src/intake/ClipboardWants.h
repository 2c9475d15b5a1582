#pragma once

#include "platform/ClipboardContents.h"

#include <optional>

namespace quillane {

// What the clipboard watcher reads of a change, in the order its rules look at it, and how
// much of each: nothing of the app's own writes or of private copies; a password manager's
// hint; the files named; the first picture; the text and its formatted forms. Each type is
// read once, and never beyond what its rule could take: a PNG over the picture cap, text that
// could not be a card of 20,000 characters. Runs on the clipboard's thread: it only looks at
// what it is given.
class ClipboardWants {
public:
    static constexpr qint64 hintBytes = 256;
    static constexpr qint64 fileListBytes = 16 * 1024 * 1024;
    // A card holds at most 20,000 characters; more bytes than this could only be such a card
    // with more blank space around it than any copy has.
    static constexpr qint64 textBytes = 2 * 1024 * 1024;
    static constexpr qint64 otherPictureBytes = 256 * 1024 * 1024;

    static std::optional<WantedType> next(const ClipboardContents& soFar);

private:
    static bool isSkipped(const ClipboardContents& soFar);
    static std::optional<WantedType> unread(const ClipboardContents& soFar, const QString& type,
                                            qint64 maxBytes);
};

} // namespace quillane
