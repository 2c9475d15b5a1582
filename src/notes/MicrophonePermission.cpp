/*
 * Reports a fixed granted state, converts states to and from their text names, and answers
 * requests asynchronously. request() records the asking, logs it, and then delivers the result it
 * has already worked out.
 */
#include "notes/MicrophonePermission.h"

#include "core/CallIfSet.h"
#include "core/QuillaneLog.h"
#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace quillane {

QString MicrophonePermission::rawValue(State state) {
    switch (state) {
    case State::undetermined:
        return QStringLiteral("undetermined");
    case State::denied:
        return QStringLiteral("denied");
    case State::granted:
        return QStringLiteral("granted");
    }
    // Reached only by a value outside the enumerators, which then reads as undetermined.
    return QStringLiteral("undetermined");
}

std::optional<MicrophonePermission::State> MicrophonePermission::fromRawValue(const QString& raw) {
    // Searching through rawValue() gives both directions one set of names; the comparison is
    // case-sensitive, and an unknown name gives no state.
    for (State state : {State::undetermined, State::denied, State::granted})
        if (rawValue(state) == raw)
            return state;
    return std::nullopt;
}

MicrophonePermission::State MicrophonePermission::state() { return State::granted; }

void MicrophonePermission::request(std::function<void(bool granted)> answer) {
    Defaults::shared().set(askedKey, true);
    const State before = state();
    QElapsedTimer waited;
    waited.start();
    const bool granted = before == State::granted;
    const State after = state();
    QuillaneLog::write(QStringLiteral("Microphone permission: %1 -> asked, granted=%2, state=%3, waited=%4s")
                           .arg(rawValue(before), granted ? QStringLiteral("true") : QStringLiteral("false"),
                                rawValue(after))
                           .arg(double(waited.nsecsElapsed()) / 1e9, 0, 'f', 2));
    // Though the result is already known, the answer waits for the event loop, so request() has
    // returned before the caller's function runs.
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [answer = std::move(answer), granted] {
                           callIfSet(answer, granted);
                       });
}

} // namespace quillane
