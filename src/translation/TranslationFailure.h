#pragma once

#include <QString>

namespace quillane {

// Why the remote engine gave no translation. The descriptions are English on purpose: they go
// to the log and to the settings page's test line as the engine states them.
struct TranslationFailure {
    enum class Case {
        badEndpoint, // detail: the resolved address
        rejected,    // detail
        rateLimited, // detail
        http,        // status, detail
        transport,   // detail: the network's own description
        emptyAnswer,
        noEngine,
        needsHttps, // detail: the resolved address
        cutOff,
        // The body of a successful answer is not JSON, or ends before it is whole.
        unreadable,
        // The answer grew past what is read of one (ChatRequest::maxAnswerBytes).
        tooLarge,
    };

    Case kind = Case::emptyAnswer;
    QString detail = {};
    int status = 0;

    QString errorDescription() const;

    static TranslationFailure of(Case kind, const QString& detail = {}) { return {kind, detail, 0}; }
    static TranslationFailure httpStatus(int status, const QString& detail) {
        return {Case::http, detail, status};
    }
    bool operator==(const TranslationFailure&) const = default;
};

} // namespace quillane
