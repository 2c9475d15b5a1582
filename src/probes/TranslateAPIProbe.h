#pragma once

#include <QString>
#include <optional>

namespace quillane {

// Self-test of the remote translation engine: a keychain round trip with a throw-away key,
// the endpoint, and with a `handedIn` key one test call; that key stays in the keychain only
// when `keep` (first line "translate api probe:"). The key is never printed or logged.
// Answers its report, or none while this build carries no such probe.
class TranslateAPIProbe {
public:
    static std::optional<QString> run(const std::optional<QString>& handedIn, bool keep);
};

} // namespace quillane
