#pragma once

#include <QString>
#include <optional>

namespace quillane {

// Self-test of the translator installed here: the two fixed pairs' status, a session, the
// pack ("not installed" pairs cannot be fetched here), three timed translations, the last one
// after the host window stood up and was parked again; waits at most about 31 s (first line
// "translate probe:"). line() is the one-line form for the capture self-test, waiting at
// most 8 s.
class TranslateProbe {
public:
    static std::optional<QString> run();
    static QString line();
};

} // namespace quillane
