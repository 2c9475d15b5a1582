#pragma once

#include <QString>

namespace quillane {

// Pausing and resuming a take: on the bare audio seams ("pause probe: ") and through the
// note recorder ("pause app: ").
class PauseProbe {
public:
    static QString runRaw();
    static QString runThroughRecorder();
};

} // namespace quillane
