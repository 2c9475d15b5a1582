#pragma once

#include "translation/LanguageTag.h"
#include "translation/TranslationFailure.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <variant>

namespace quillane {

// The remote translation engine: a chat-completions endpoint that the user names, asked with
// the key in the KeyVault. Every request reads the address and model settings afresh. The
// asynchronous operations start on the calling thread (which runs an event loop) and answer
// there, unless `context` is gone by then; nothing waits on the network.
class TranslationAPI {
public:
    using Failure = TranslationFailure;
    template <class T> using Result = std::variant<T, Failure>;

    struct Message {
        QString role;
        QString content;
        bool operator==(const Message&) const = default;
    };

    static inline const QString endpointKey = QStringLiteral("translationEndpoint");
    static inline const QString modelKey = QStringLiteral("translationModel");
    static inline const QString defaultEndpoint =
        QStringLiteral("https://api.siliconflow.cn/v1/chat/completions");
    static inline const QString defaultModel = QStringLiteral("Qwen/Qwen2.5-7B-Instruct");
    // The settings test's sample sentence.
    static inline const QString testSentence = QStringLiteral("The line is where things rest.");
    static constexpr qsizetype textLimit = 16000;

    // The settings, trimmed; missing or empty reads as the default.
    static QString endpoint();
    static void setEndpoint(const QString& address);
    static QString model();
    static void setModel(const QString& name);

    static QString resolvedEndpoint(const QString& address);
    static QList<Message> messages(const QString& system, const QString& text,
                                   const QString& model);
    // The language's own name for prompts and log lines ("简体中文", "English", else its
    // lower-cased minimal identifier).
    static QString name(const LanguageTag& language);
    static bool answeredWithoutTranslating(const QString& reply, const LanguageTag& target);
    // The card's prompt, for one text into `target`.
    static QString translationPrompt(const LanguageTag& target);

    // One text; the answer trimmed and never empty.
    static void translate(const QString& text, const LanguageTag& target, QObject* context,
                          std::function<void(Result<QString>)> done);
    // One answer per line, by position, empty where none came; lines left without an answer
    // are asked for once more.
    static void translateLines(const QStringList& lines, const LanguageTag& target,
                               QObject* context, std::function<void(Result<QStringList>)> done);
    // The slots of a numbered reply.
    static QStringList paired(const QString& reply, qsizetype count);

    // The settings page's connection test: a verdict and the line to show under it. With a
    // `key` given, that key is tried instead of the stored one (it is not stored).
    static void test(QObject* context, std::function<void(bool ok, QString detail)> done,
                     const std::optional<QString>& key = std::nullopt);

private:
    static void testWithKey(QObject* context, std::function<void(bool ok, QString detail)> done,
                            const std::optional<QString>& key);
};

} // namespace quillane
