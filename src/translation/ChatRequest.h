#pragma once

#include "translation/TranslationFailure.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <variant>

namespace quillane {

// One chat-completions request of the remote engine: the stored key, the address and model
// settings read afresh, the answer's first choice or a TranslationFailure. The key goes over
// https only (plain http only to this computer), redirects stay with the same origin, and the
// log gets the model, the counts and the answer's first 100 characters, never the text sent or
// the key.
class ChatRequest {
public:
    // How long a request may take from its start to its whole answer before it fails (30 s;
    // tests of a silent or trickling server shorten it).
    static inline int timeoutMs = 30'000;
    // The most of an answer that is read; a longer one fails (no translation is that long).
    static constexpr qint64 maxAnswerBytes = 4 * 1024 * 1024;

    struct Reply {
        // The first choice's content, untrimmed.
        QString content;
        // The first choice's "finish_reason" ("stop", "length", …; empty when not given).
        QString finishReason;
    };
    using Result = std::variant<Reply, TranslationFailure>;

    // Sends from the calling thread (which must run an event loop) and answers there through
    // `done`, unless `context` is gone by then. The key is the vault's unless one is given.
    static void send(const QString& text, const QString& system, int maxTokens, QObject* context,
                     std::function<void(Result)> done,
                     const std::optional<QString>& givenKey = std::nullopt);

    // The address as a URL fit to carry the key, or the failure that stops it.
    static std::variant<QUrl, TranslationFailure> checkedEndpoint(const QString& resolved);
    static bool isLoopback(const QString& host);
    static bool hasControlCharacters(const QString& key);
    // The detail of an unsuccessful answer's body; none when it names none.
    static std::optional<QString> message(const QByteArray& body);
    // The first choice of a successful answer's body; none when it is not the answer format.
    static std::optional<Reply> firstChoice(const QByteArray& body);
};

} // namespace quillane
