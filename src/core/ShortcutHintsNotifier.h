#pragma once

#include <QObject>

namespace quillane {

// Tells the tool chips that showing their shortcut letters was switched
// (ShortcutHints::setEnabled, only on a change).
class ShortcutHintsNotifier : public QObject {
    Q_OBJECT
public:
    static ShortcutHintsNotifier& shared();

signals:
    void didChange();
};

} // namespace quillane
