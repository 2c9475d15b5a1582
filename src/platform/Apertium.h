#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace quillane {

// The translator installed on this computer: the `apertium` program and the language pairs
// ("modes") Debian's apertium-* packages bring. Nothing can be downloaded from here.
class Apertium {
public:
    // Longest a run may take before it is killed and counted as failed.
    // (Tests of a translator that hangs shorten it.)
    static inline int timeLimitMs = 30'000;

    // Whether the program is on the PATH.
    static bool isInstalled();
    // The installed modes ("eng-spa", "spa-eng", …), read from the modes folder at each call.
    static QStringList modes();

    struct Outcome {
        std::optional<QString> output;
        // Why there is no output.
        QString error;
    };
    // Runs `apertium -u <mode>` with `text` on its standard input; `done` gets the standard
    // output on the thread of `context`, unless `context` is gone by then. `mode` must be one
    // of modes(). Never waits on the calling thread.
    static void run(const QString& mode, const QString& text, QObject* context,
                    std::function<void(Outcome)> done);
};

} // namespace quillane
