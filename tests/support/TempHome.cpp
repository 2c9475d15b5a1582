/*
 * Points HOME and the XDG variables into a temporary folder, which programs started later inherit.
 */
#include "support/TempHome.h"

#include <QDir>
#include <cstdlib>

namespace quillane::test {

// The empty suffix makes HOME the folder itself; the XDG folders lie beneath it.
TempHome::TempHome() : dir_(QDir::tempPath() + QStringLiteral("/quillane-test-XXXXXX")) {
    const QString home = dir_.path();
    const auto set = [&](const char* name, const QString& sub) {
        const QString path = home + sub;
        QDir().mkpath(path);
        qputenv(name, QFile::encodeName(path));
    };
    set("HOME", QString());
    set("XDG_DATA_HOME", QStringLiteral("/.local/share"));
    set("XDG_CONFIG_HOME", QStringLiteral("/.config"));
    set("XDG_CACHE_HOME", QStringLiteral("/.cache"));
    set("XDG_STATE_HOME", QStringLiteral("/.local/state"));
}

// Repeats the constructor's XDG_DATA_HOME suffix; change both together.
QString TempHome::dataHome() const { return dir_.path() + QStringLiteral("/.local/share"); }

// The first call changes the environment; later ones just return the same home.
TempHome& TempHome::current() {
    static TempHome home;
    return home;
}

} // namespace quillane::test
