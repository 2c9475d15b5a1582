#pragma once

#include <QString>

namespace quillane {

// Whether the editor's and the capture bar's tool chips show their shortcut letters.
class ShortcutHints {
public:
    static inline const QString key = QStringLiteral("editorShortcutHints");
    // Posted on the notification bus, without an object, when the setting changes.
    static inline const QString didChange = QStringLiteral("editorShortcutHintsDidChange");

    // The stored Boolean, read afresh on every call; on when absent or not a Boolean.
    static bool isEnabled();
};

} // namespace quillane
