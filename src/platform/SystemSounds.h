#pragma once

#include <QString>
#include <QStringList>

namespace quillane {

// The named sounds the line can play, made for this program and embedded as resources
// (":/sounds/<name>.wav").
class SystemSounds {
public:
    // Every sound, in the order the settings offer them.
    static QStringList names();
    // True for exactly the names in names() (case matters).
    static bool exists(const QString& name);
    // Starts a fresh copy of the sound at the volume (0 to 1) and returns at once; several
    // copies may sound together. False, and nothing plays, when no sound has that name; without
    // a sound server it is still true, nothing plays and a line is logged. Call on the
    // application's thread.
    static bool play(const QString& name, double volume);
};

} // namespace quillane
