/*
 * Hands out one process-wide set of hooks, created empty on first use.
 */
#include "settings/SettingsShell.h"

namespace quillane {

SettingsShell& SettingsShell::shared() {
    static SettingsShell shell;
    return shell;
}

} // namespace quillane
