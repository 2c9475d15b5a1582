#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace quillane {

// The microphone for voice notes. The Linux desktop has no per-application microphone
// permission: any program the user runs may record, so the answer is always granted. Asking
// still leaves its trace ("askedForMicrophone" and a log line) as the probes expect.
class MicrophonePermission {
public:
    enum class State { undetermined, denied, granted };

    static inline const QString askedKey = QStringLiteral("askedForMicrophone");

    static QString rawValue(State state);
    static std::optional<State> fromRawValue(const QString& raw);

    static State state();
    static bool isGranted() { return state() == State::granted; }

    // Answers on a later turn of the event loop with whether the microphone may be used.
    static void request(std::function<void(bool granted)> answer);
};

} // namespace quillane
