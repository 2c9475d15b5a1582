#pragma once

#include <QString>
#include <QStringList>

namespace quillane {

// Terminals read Ctrl+V as a control character, not as paste; they paste the PRIMARY
// selection on Shift+Insert. Which windows are terminals is told by their WM_CLASS, against
// this one list.
class TerminalWindows {
public:
    // WM_CLASS class names (else instance names, as `ActiveWindow` names a window), compared
    // without case.
    static const QStringList& classNames();
    static bool isTerminal(const QString& wmClass);
};

} // namespace quillane
