/*
 * Holds the settings of a chat-style translation service, builds its prompt and messages, and
 * turns replies into a translation or a Failure. translate and the connection test send through
 * ChatRequest with the same prompt, so the test exercises the wording real translations use. Lists
 * of lines go to LineBatch instead, and numbered replies are split by NumberedLines. Results come
 * back through the done callbacks, not as return values.
 */
#include "translation/TranslationAPI.h"

#include "platform/Defaults.h"
#include "platform/Graphemes.h"
#include "translation/ChatRequest.h"
#include "translation/KeyVault.h"
#include "translation/LineBatch.h"
#include "translation/NumberedLines.h"
#include "translation/SourceLanguage.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>
#include <memory>

namespace quillane {

namespace {

// A blank stored value counts as unset, so saving an empty endpoint or model brings the default
// back.
QString settingOr(const QString& key, const QString& fallback) {
    const QString stored = Defaults::shared().stringValue(key).trimmed();
    return stored.isEmpty() ? fallback : stored;
}

// Keys are lower case, and name lowers its identifiers before looking them up; a key with capitals
// would not be found.
const QHash<QString, QString>& names() {
    static const QHash<QString, QString> table{
        {"en", "English"},       {"zh-hans", "简体中文"},  {"zh-hant", "繁體中文"},
        {"zh", "中文"},           {"ja", "日本語"},          {"ko", "한국어"},
        {"fr", "Français"},      {"de", "Deutsch"},        {"es", "Español"},
        {"pt", "Português"},     {"it", "Italiano"},       {"ru", "Русский"},
        {"ar", "العربية"},        {"th", "ไทย"},            {"vi", "Tiếng Việt"},
        {"nl", "Nederlands"},    {"id", "Bahasa Indonesia"}, {"tr", "Türkçe"},
    };
    return table;
}

} // namespace

QString TranslationAPI::endpoint() {
    return settingOr(endpointKey, defaultEndpoint);
}

void TranslationAPI::setEndpoint(const QString& address) {
    Defaults::shared().set(endpointKey, address.trimmed());
}

QString TranslationAPI::model() {
    return settingOr(modelKey, defaultModel);
}

void TranslationAPI::setModel(const QString& name) {
    Defaults::shared().set(modelKey, name.trimmed());
}

// Completes a base path: one ending in /v1 or /v1/ gets /chat/completions, and one already ending
// in that only loses a closing slash. Anything else is returned as typed, apart from outer spaces,
// so a service with another path layout keeps working.
QString TranslationAPI::resolvedEndpoint(const QString& address) {
    const QString trimmed = address.trimmed();
    const QString s = trimmed.endsWith(u'/') ? trimmed.chopped(1) : trimmed;
    if (s.endsWith(QStringLiteral("/chat/completions")))
        return s;
    if (s.endsWith(QStringLiteral("/v1")))
        return s + QStringLiteral("/chat/completions");
    return trimmed;
}

QList<TranslationAPI::Message> TranslationAPI::messages(const QString& system, const QString& text,
                                                        const QString& model) {
    // The limit is counted in graphemes, so the cut does not split a character made of several
    // code points. Text past it is not sent.
    const QString cut = Graphemes::left(text, textLimit);
    // Models with this prefix, in any case, get the instructions and the text in one user message,
    // with a blank line between, and no system message.
    if (model.toLower().startsWith(QStringLiteral("qwen-mt")))
        return {{QStringLiteral("user"), system + QStringLiteral("\n\n") + cut}};
    return {{QStringLiteral("system"), system}, {QStringLiteral("user"), cut}};
}

// Goes from the most exact name to the least: language with script, minimal identifier, first
// subtag, and at last the identifier itself. A tag zh-Hant-TW is found as zh-hant, and a minimal
// pt-br falls back to pt and gives Português. The script comes first because plain zh has a vaguer
// name of its own.
QString TranslationAPI::name(const LanguageTag& language) {
    const QString minimal = language.minimalIdentifier().toLower();
    if (language.languageCode() && language.script()) {
        const QString withScript = *language.languageCode() + u'-' + language.script()->toLower();
        if (names().contains(withScript))
            return names().value(withScript);
    }
    if (names().contains(minimal))
        return names().value(minimal);
    const QStringList pieces = minimal.split(u'-', Qt::SkipEmptyParts);
    if (!pieces.isEmpty() && names().contains(pieces.first()))
        return names().value(pieces.first());
    return minimal;
}

// Fits only replies to the test sentence, because that is the source text the reply is compared
// with.
bool TranslationAPI::answeredWithoutTranslating(const QString& reply, const LanguageTag& target) {
    const QString trimmed = reply.trimmed();
    return trimmed.isEmpty() || SourceLanguage::untouched(trimmed, testSentence, target);
}

QString TranslationAPI::translationPrompt(const LanguageTag& target) {
    return QStringLiteral("You are a translation engine. Translate the text the user sends into ") +
           name(target) + QStringLiteral(".\n\n") +
           QStringList{
               QStringLiteral("Rules:"),
               QStringLiteral("1. Reply with the translation only. No preface, no explanation, "
                              "no quotation marks, no notes about yourself."),
               QStringLiteral("2. Keep the original line breaks, numbering and order."),
               QStringLiteral("3. Leave code, URLs, file names, product names and version "
                              "numbers exactly as they are."),
               QStringLiteral("4. Translate everything. Do not summarise, shorten, or add "
                              "anything that is not in the text."),
           }
               .join(u'\n');
}

void TranslationAPI::translate(const QString& text, const LanguageTag& target, QObject* context,
                               std::function<void(Result<QString>)> done) {
    ChatRequest::send(text, translationPrompt(target), 4096, context,
                      [done](ChatRequest::Result result) {
                          // Each early return hands over exactly one result, so done runs once per
                          // reply. The std::get below relies on a failure having left here.
                          if (const Failure* failure = std::get_if<Failure>(&result))
                              return done(*failure);
                          const ChatRequest::Reply& reply = std::get<ChatRequest::Reply>(result);
                          // Checked before the content, so a translation that stops halfway is
                          // reported as cut off and not passed on as complete.
                          if (reply.finishReason == QStringLiteral("length"))
                              return done(Failure::of(Failure::Case::cutOff));
                          const QString answer = reply.content.trimmed();
                          // Looked at after trimming, so a reply of nothing but spaces or line
                          // breaks is a failure too.
                          if (answer.isEmpty())
                              return done(Failure::of(Failure::Case::emptyAnswer));
                          done(answer);
                      });
}

void TranslationAPI::translateLines(const QStringList& lines, const LanguageTag& target,
                                    QObject* context,
                                    std::function<void(Result<QStringList>)> done) {
    LineBatch::start(lines, target, context, std::move(done));
}

QStringList TranslationAPI::paired(const QString& reply, qsizetype count) {
    return NumberedLines::paired(reply, count).answers;
}

// A given key is tried as it is, which lets a key be tested before it is stored. An empty one is
// still a given key: it ends in the answer about a missing key and does not fall back to the
// vault.
void TranslationAPI::test(QObject* context, std::function<void(bool, QString)> done,
                          const std::optional<QString>& givenKey) {
    if (givenKey)
        return testWithKey(context, std::move(done), givenKey);
    KeyVault::read(context, [context, done](const std::optional<QString>& key) {
        testWithKey(context, done, key);
    });
}

void TranslationAPI::testWithKey(QObject* context, std::function<void(bool, QString)> done,
                                 const std::optional<QString>& key) {
    if (!key || key->isEmpty()) {
        // Answers from the event loop rather than at once, so done does not run before this call
        // has returned. If context is destroyed first, the timer's callback is dropped.
        QTimer::singleShot(0, context, [done] { done(false, QStringLiteral("No key yet.")); });
        return;
    }
    const LanguageTag target(QStringLiteral("zh-Hans"));
    // Shared because the callback outlives this function and must be copyable to fit in a
    // std::function, which QElapsedTimer's owner on the stack could not offer.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    ChatRequest::send(
        testSentence, translationPrompt(target), 80, context,
        [done, clock, target](ChatRequest::Result result) {
            if (const Failure* failure = std::get_if<Failure>(&result))
                return done(false, failure->errorDescription());
            const QString head = model() + QStringLiteral(" · ") +
                                 QString::number(clock->elapsed()) + QStringLiteral(" ms · ");
            // The finish reason is not looked at here, unlike in translate: for a test, a reply
            // that stops early still shows that the service answers.
            const QString answer = std::get<ChatRequest::Reply>(result).content.trimmed();
            if (answer.isEmpty())
                return done(false, head + QStringLiteral("the model answered with nothing"));
            // A reply can arrive without any error and still fail the test when the model only
            // repeats or chats in the source language. With this target, one Han letter in the
            // answer is enough to pass.
            if (answeredWithoutTranslating(answer, target))
                return done(false, head + QStringLiteral("answered in the source language, not ") +
                                       name(target) + QStringLiteral(": ") + answer);
            done(true, head + answer);
        },
        key);
}

} // namespace quillane
