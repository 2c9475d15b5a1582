/*
 * Decides whether a window is a terminal by looking its class name up in a fixed list.
 */
#include "intake/TerminalWindows.h"

namespace quillane {

// The list is built at the first call and shared by later ones, so the returned reference stays
// valid between calls.
const QStringList& TerminalWindows::classNames() {
    static const QStringList names{
        QStringLiteral("xterm"),          QStringLiteral("uxterm"),
        QStringLiteral("urxvt"),          QStringLiteral("rxvt"),
        QStringLiteral("kitty"),          QStringLiteral("alacritty"),
        QStringLiteral("konsole"),        QStringLiteral("gnome-terminal"),
        QStringLiteral("gnome-terminal-server"), QStringLiteral("org.gnome.console"),
        QStringLiteral("kgx"),            QStringLiteral("xfce4-terminal"),
        QStringLiteral("mate-terminal"),  QStringLiteral("lxterminal"),
        QStringLiteral("qterminal"),      QStringLiteral("terminator"),
        QStringLiteral("tilix"),          QStringLiteral("guake"),
        QStringLiteral("tilda"),          QStringLiteral("terminology"),
        QStringLiteral("st-256color"),    QStringLiteral("foot"),
        QStringLiteral("org.wezfurlong.wezterm"), QStringLiteral("wezterm"),
    };
    return names;
}

// Compares whole names, not parts: "XTerm" matches "xterm", but "xterm-extra" does not, so each
// variant needs its own entry. An empty name matches none.
bool TerminalWindows::isTerminal(const QString& wmClass) {
    return classNames().contains(wmClass, Qt::CaseInsensitive);
}

} // namespace quillane
