#pragma once

#include <QString>
#include <optional>

namespace quillane {

// Self-test of the remote translation engine: a keychain round trip with a throw-away key (in
// an item of its own, "apiKey-selftest", so that a run cut short never costs the user's key),
// the address and model, and with a `handedIn` key one connection test with that key held in
// memory; the key is stored, in the user's item, only when `keep` (first line "translate api
// probe:"). No key is ever printed or logged.
class TranslateAPIProbe {
public:
    static inline const QString selfTestAccount = QStringLiteral("apiKey-selftest");

    static std::optional<QString> run(const std::optional<QString>& handedIn, bool keep);
};

} // namespace quillane
