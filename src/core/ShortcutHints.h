#pragma once

#include <QString>

namespace quillane {

// Whether the editor's and the capture bar's tool chips show their shortcut letters.
class ShortcutHints {
public:
    static inline const QString key = QStringLiteral("editorShortcutHints");
    // The stored Boolean, read afresh on every call; on when absent or not a Boolean.
    static bool isEnabled();
    // Stores the choice and, when it changed, says so through ShortcutHintsNotifier.
    static void setEnabled(bool on);
};

} // namespace quillane
