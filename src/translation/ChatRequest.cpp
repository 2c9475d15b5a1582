/*
 * Sends one chat completion request and turns whatever comes back into either an answer or a typed
 * failure. The endpoint is checked first, then the key is taken from the caller or the vault and
 * checked, and only then is anything posted. A timer and a size cap can end the reply early; they
 * note why in a shared flag that is read when the reply finishes. Every result reaches the caller
 * through the same callback, which is held back once the context object is gone.
 */
#include "translation/ChatRequest.h"

#include "core/QuillaneLog.h"
#include "platform/Graphemes.h"
#include "translation/KeyVault.h"
#include "translation/TranslationAPI.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace quillane {

namespace {

using Failure = TranslationFailure;

// One network manager for each thread that sends, made on its first request.
QNetworkAccessManager& network() {
    // A network manager may be used only from the thread it lives in, so a single shared one would
    // not do.
    thread_local QNetworkAccessManager manager;
    return manager;
}

// Answers on the next turn of the loop, so that a failure found before sending reaches the
// caller the same way as an answer.
void answerLater(QObject* context, std::function<void(ChatRequest::Result)> done,
                 ChatRequest::Result result) {
    // The context is the timer's receiver, so if it is destroyed before the loop turns, done is
    // not called.
    QTimer::singleShot(0, context, [done, result] { done(result); });
}

QByteArray bodyOf(const QString& text, const QString& system, int maxTokens,
                  const QString& model) {
    QJsonArray messages;
    // The messages depend on the model as well as on the two texts, so the model named in the body
    // must be the one passed here.
    for (const TranslationAPI::Message& message : TranslationAPI::messages(system, text, model))
        messages.append(QJsonObject{{"role", message.role}, {"content", message.content}});
    const QJsonObject body{{"model", model},       {"temperature", 0.2},
                           {"max_tokens", maxTokens}, {"stream", false},
                           {"messages", messages}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// A refused redirect still carries its 3xx status. It has to be known by its error, or it would be
// reported as a plain HTTP status.
bool refusedRedirect(QNetworkReply::NetworkError error) {
    return error == QNetworkReply::InsecureRedirectError ||
           error == QNetworkReply::TooManyRedirectsError;
}

// Why a reply was ended before its end, when it was.
enum class Ended { no, deadline, tooLarge };

// The order of the tests matters. An early end comes first because abort() leaves a general cancel
// error behind, which would hide the real reason. Errors without a status follow, then broken
// bodies, then the status codes, and only a 2xx reply is searched for an answer.
ChatRequest::Result resultOf(QNetworkReply& reply, Ended ended) {
    if (ended == Ended::deadline)
        return Failure::of(Failure::Case::transport,
                           QStringLiteral("no whole answer within %1 s").arg(ChatRequest::timeoutMs / 1000.0));
    if (ended == Ended::tooLarge)
        return Failure::of(Failure::Case::tooLarge);
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (refusedRedirect(reply.error()) || (reply.error() != QNetworkReply::NoError && !status.isValid()))
        return Failure::of(Failure::Case::transport, reply.errorString());
    // Reading empties the reply, so the body is taken once and shared by the tests below.
    const QByteArray body = reply.readAll();
    // Cut short by the server: what came is not the whole answer.
    if (reply.error() != QNetworkReply::NoError && status.isValid() && status.toInt() >= 200 &&
        status.toInt() <= 299)
        return Failure::of(Failure::Case::unreadable);
    // Worked out before the status is judged, because error replies often explain themselves in
    // the same JSON.
    const QString detail = ChatRequest::message(body).value_or(QStringLiteral("no detail"));
    if (!status.isValid())
        return Failure::httpStatus(0, detail);
    const int code = status.toInt();
    if (code == 401 || code == 403)
        return Failure::of(Failure::Case::rejected, detail);
    if (code == 429)
        return Failure::of(Failure::Case::rateLimited, detail);
    if (code < 200 || code > 299)
        return Failure::httpStatus(code, detail);
    // A 2xx body that is not JSON, such as an HTML page, is unreadable. Valid JSON without a
    // usable choice, such as an empty "choices" list, is an empty answer instead.
    if (QJsonDocument::fromJson(body).isNull())
        return Failure::of(Failure::Case::unreadable);
    const std::optional<ChatRequest::Reply> answer = ChatRequest::firstChoice(body);
    if (!answer)
        return Failure::of(Failure::Case::emptyAnswer);
    return *answer;
}

} // namespace

bool ChatRequest::isLoopback(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The key goes into a header line, where a line break would end the header early. The line and
// paragraph separators have Unicode categories of their own, so the control test does not cover
// them and they are named one by one.
bool ChatRequest::hasControlCharacters(const QString& key) {
    for (QChar c : key)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return true;
    return false;
}

// Tells an address that cannot be used from one that would send the key in the clear. An ftp
// address or one without a host gives badEndpoint, plain http to another machine gives needsHttps,
// and plain http to this machine passes.
std::variant<QUrl, TranslationFailure> ChatRequest::checkedEndpoint(const QString& resolved) {
    const QUrl url(resolved, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || !url.scheme().startsWith(QStringLiteral("http")) ||
        url.host().isEmpty())
        return Failure::of(Failure::Case::badEndpoint, resolved);
    if (url.scheme() != QStringLiteral("https") &&
        !(url.scheme() == QStringLiteral("http") && isLoopback(url.host())))
        return Failure::of(Failure::Case::needsHttps, resolved);
    return url;
}

// Tries three shapes in turn: a top-level "message", a whole-number "code", then "message" inside
// "error". An object with both "code" and "error" therefore reports the code.
std::optional<QString> ChatRequest::message(const QByteArray& body) {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    if (object.value("message").isString())
        return object.value("message").toString();
    const QJsonValue code = object.value("code");
    // JSON numbers arrive as doubles, so the round trip through an integer picks the whole ones:
    // 1001 gives "code 1001", while 1.5 is passed over.
    if (code.isDouble() && code.toDouble() == double(qint64(code.toDouble())))
        return QStringLiteral("code ") + QString::number(qint64(code.toDouble()));
    const QJsonValue error = object.value("error");
    if (error.isObject() && error.toObject().value("message").isString())
        return error.toObject().value("message").toString();
    return std::nullopt;
}

std::optional<ChatRequest::Reply> ChatRequest::firstChoice(const QByteArray& body) {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // Reading this before the object test is harmless, as a document that is no object yields an
    // empty one.
    const QJsonValue choices = document.object().value("choices");
    if (!document.isObject() || !choices.isArray() || choices.toArray().isEmpty())
        return std::nullopt;
    // Every choice must hold text content, although only the first is used. One malformed choice
    // makes the whole answer count as missing. An empty string is still content and passes.
    for (const QJsonValue& choice : choices.toArray())
        if (!choice.toObject().value("message").toObject().value("content").isString())
            return std::nullopt;
    const QJsonObject first = choices.toArray().first().toObject();
    // A missing or null "finish_reason" becomes an empty string.
    return Reply{first.value("message").toObject().value("content").toString(),
                 first.value("finish_reason").toString()};
}

namespace {

// The key is checked here, once it is known.
void sendWithKey(const QUrl& endpoint, const QString& text, const QString& system, int maxTokens,
                 QObject* context, std::function<void(ChatRequest::Result)> done,
                 const std::optional<QString>& key) {
    using Reply = ChatRequest::Reply;
    using Result = ChatRequest::Result;
    // A missing key and an empty one are reported alike, before any request is made.
    if (!key || key->isEmpty())
        return answerLater(context, done, Failure::of(Failure::Case::rejected, QStringLiteral("no key")));
    if (ChatRequest::hasControlCharacters(*key))
        return answerLater(context, done,
                           Failure::of(Failure::Case::rejected,
                                       QStringLiteral("the key holds control characters")));

    // Read once, so that the body and the log line name the same model even if the setting changes
    // meanwhile.
    const QString model = TranslationAPI::model();
    QNetworkRequest request(endpoint);
    request.setRawHeader("Authorization", "Bearer " + key->toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));

    // The key must never follow a redirect to another host, port or scheme.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkReply* reply = network().post(request, bodyOf(text, system, maxTokens, model));
    const qsizetype charactersIn = Graphemes::count(text);
    // One deadline from the start, however the answer trickles, and a cap on its size.
    auto ended = std::make_shared<Ended>(Ended::no);
    // As a child of the reply the timer is deleted with it, so it cannot fire on a reply that is
    // gone.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, ended] {
        *ended = Ended::deadline;
        // The flag is set before this call because abort() makes the reply finish, and the
        // finished handler reads the flag.
        reply->abort();
    });
    deadline->start(ChatRequest::timeoutMs);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, ended](qint64 received, qint64 total) {
        // The total is -1 while the length is unknown, so the bytes received are checked too. A
        // length announced above the cap ends the reply before the rest is fetched.
        if (*ended == Ended::no && (received > ChatRequest::maxAnswerBytes || total > ChatRequest::maxAnswerBytes)) {
            *ended = Ended::tooLarge;
            reply->abort();
        }
    });
    // The reply itself is the receiver, not the context, so it is still cleaned up and logged when
    // the context has gone. The guarded pointer then keeps done from being called.
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, ended, guard = QPointer<QObject>(context), done, model, charactersIn] {
                         // Deletion waits for the event loop, because the reply is still sending
                         // this signal and its body is read on the next line.
                         reply->deleteLater();
                         const Result result = resultOf(*reply, *ended);
                         // Only answers are logged, with the length of both texts and the first
                         // 100 characters of the answer. Line breaks become " / " so that an entry
                         // stays on one line.
                         if (const Reply* answer = std::get_if<Reply>(&result))
                             QuillaneLog::write(QStringLiteral("Translation: ") + model +
                                                QStringLiteral(" · ") +
                                                QString::number(charactersIn) +
                                                QStringLiteral(" in · ") +
                                                QString::number(Graphemes::count(answer->content)) +
                                                QStringLiteral(" out · ") +
                                                Graphemes::left(answer->content, 100)
                                                    .replace(QLatin1Char('\n'), QStringLiteral(" / ")));
                         if (guard)
                             done(result);
                     });
}

} // namespace

// Checks the endpoint before asking for the key, so a bad address never leads to a read of the
// vault.
void ChatRequest::send(const QString& text, const QString& system, int maxTokens,
                       QObject* context, std::function<void(Result)> done,
                       const std::optional<QString>& givenKey) {
    const auto endpoint = checkedEndpoint(TranslationAPI::resolvedEndpoint(TranslationAPI::endpoint()));
    if (const Failure* failure = std::get_if<Failure>(&endpoint))
        return answerLater(context, done, *failure);
    const QUrl url = std::get<QUrl>(endpoint);
    // A given key wins even when it is empty: it is then rejected as "no key", and the vault is
    // not asked instead.
    if (givenKey)
        return sendWithKey(url, text, system, maxTokens, context, done, givenKey);
    KeyVault::read(context, [url, text, system, maxTokens, context, done](const std::optional<QString>& key) {
        sendWithKey(url, text, system, maxTokens, context, done, key);
    });
}

} // namespace quillane
