/*
 * Gives the sentence for a failed grab: a general failure carries its own text, the other kinds
 * have fixed ones.
 */
#include "platform/ScreenGrabError.h"

namespace quillane {

QString ScreenGrabError::text() const {
    switch (kind_) {
    case Kind::failed:
        return text_;
    case Kind::noPermission:
        return QStringLiteral(
            "Quillane may not look at your screen yet. Allow it in the desktop's privacy "
            "settings, then open Quillane again.");
    case Kind::noDisplay:
        return QStringLiteral("That screen could not be captured.");
    case Kind::noWindow:
        return QStringLiteral("That window had closed before the picture was taken.");
    }
    // Reached only by a value outside the enumerators.
    return text_;
}

} // namespace quillane
