// The remote engine against an HTTP server of the test's own on 127.0.0.1, with the key in
// a private gnome-keyring.
#include "PrintQt.h"
#include "Await.h"
#include "ChatServer.h"
#include "PrivateKeyring.h"
#include "support/LogLines.h"
#include "translation/ChatRequest.h"
#include "translation/KeyVault.h"
#include "translation/TranslationAPI.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace quillane {
namespace {

using test::ChatServer;
using Failure = TranslationFailure;
using TextResult = TranslationAPI::Result<QString>;
using LinesResult = TranslationAPI::Result<QStringList>;

// The spaces round the key are part of it: the authorization check compares the header with the
// whole string, so a key trimmed on its way through the vault or into the header would fail there.
const QString key = QStringLiteral(" sk-test key ");

class RemoteEngine : public ::testing::Test {
protected:
    // Key, endpoint and model are set through static calls and so outlive a test. Some tests leave
    // another key or address behind without putting it back, which works because this runs before
    // every test. A failed ASSERT here keeps the test's body from running, so no call goes out
    // with a half-made setup.
    void SetUp() override {
        ASSERT_EQ(test::PrivateKeyring::shared().failure(), QString());
        ASSERT_TRUE(server.isListening());
        ASSERT_TRUE(KeyVault::write(key));
        TranslationAPI::setEndpoint(server.url());
        TranslationAPI::setModel(QStringLiteral("test-model"));
    }

    // Turns the callback call into a plain return value: await hands the lambda a context and a
    // done callback, done goes in as the receiver, and what it was called with comes back as the
    // result. The other two helpers work the same way.
    TextResult translate(const QString& text, const char* target = "zh-Hans") {
        return *test::await<TextResult>([&](QObject* context, auto done) {
            TranslationAPI::translate(text, LanguageTag(target), context, done);
        });
    }
    LinesResult translateLines(const QStringList& lines) {
        return *test::await<LinesResult>([&](QObject* context, auto done) {
            TranslationAPI::translateLines(lines, LanguageTag("zh-Hans"), context, done);
        });
    }
    // The settings test reports two arguments while done takes one value, so the inner lambda
    // packs them into a pair. That also lets a test compare the verdict and its text in one step.
    std::pair<bool, QString> runTest() {
        return *test::await<std::pair<bool, QString>>([](QObject* context, auto done) {
            TranslationAPI::test(context, [done](bool ok, QString detail) { done({ok, detail}); });
        });
    }
    static QJsonObject bodyOf(const ChatServer::Request& request) {
        return QJsonDocument::fromJson(request.body).object();
    }
    // Takes the last message, since the system prompt comes before it. If the order of the
    // messages changed, the tests would compare against the prompt instead of the text sent.
    static QString userMessage(const ChatServer::Request& request) {
        return bodyOf(request).value("messages").toArray().last().toObject().value("content").toString();
    }

    // googletest builds a new fixture for each test, so queued answers, recorded requests and the
    // connection count do not carry over. The exact counts checked below depend on that.
    ChatServer server;
};

// Folds both outcomes into one string with a prefix. Where a test expects an answer and gets a
// failure, the mismatch then prints the failure's own text, where std::get would merely throw.
QString describe(const TextResult& result) {
    if (const Failure* failure = std::get_if<Failure>(&result))
        return QStringLiteral("failure: ") + failure->errorDescription();
    return QStringLiteral("answer: ") + std::get<QString>(result);
}

TEST_F(RemoteEngine, sends_the_chat_request_and_answers_the_trimmed_content) {
    // The newlines and spaces round the words are there to be trimmed from the answer, but they
    // still count in the log line checked at the end.
    server.enqueue(ChatServer::chat(QStringLiteral("\n 你好，世界 \n")));
    // Made before the call, so that the line the call logs falls within what it collects.
    test::LogSince log;
    EXPECT_EQ(describe(translate(QStringLiteral("Hello, world"))), QStringLiteral("answer: 你好，世界"));

    ASSERT_EQ(server.requests().size(), 1);
    const ChatServer::Request& request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/v1/chat/completions");
    EXPECT_EQ(request.headers.value("authorization"), "Bearer " + key.toUtf8());
    EXPECT_EQ(request.headers.value("content-type"), "application/json");
    const QJsonObject body = bodyOf(request);
    EXPECT_EQ(body.value("model").toString(), QStringLiteral("test-model"));
    EXPECT_EQ(body.value("temperature").toDouble(), 0.2);
    EXPECT_EQ(body.value("max_tokens").toInt(), 4096);
    // Compared as a JSON value and not through toBool(), which gives false for a missing field
    // too. The request has to carry the field with false in it.
    EXPECT_EQ(body.value("stream"), QJsonValue(false));
    const QJsonArray messages = body.value("messages").toArray();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].toObject().value("role").toString(), QStringLiteral("system"));
    EXPECT_TRUE(messages[0].toObject().value("content").toString().startsWith(QStringLiteral(
        "You are a translation engine. Translate the text the user sends into 简体中文.\n\n")));
    EXPECT_EQ(userMessage(request), QStringLiteral("Hello, world"));

    // The log keeps the model, the counts (of the content as it came) and the answer's start,
    // never the text sent or the key.
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 1);
    // "Hello, world" is 12 characters. The content as it came is 9: newline, space, five
    // characters, space, newline. Each newline shows as " / ", and the content's own spaces stay
    // beside it, hence the double spaces.
    EXPECT_EQ(lines.first(), QStringLiteral("Translation: test-model · 12 in · 9 out ·  /  你好，世界  / "));
}

TEST_F(RemoteEngine, the_log_keeps_the_first_hundred_characters_of_the_answer) {
    // Three characters twenty times make 60, the newline 1 and the x's 80: 141 in all, the count
    // the log has to give.
    const QString answer = QStringLiteral("第一行").repeated(20) + QStringLiteral("\n") + QStringLiteral("x").repeated(80);
    server.enqueue(ChatServer::chat(answer));
    test::LogSince log;
    translate(QStringLiteral("Hello"));
    ASSERT_EQ(log.lines().size(), 1);
    // The hundred is counted on the raw answer, before the newline is written as " / ": 60
    // characters, 1 newline and 39 x's. The printed piece is therefore 102 characters long.
    // Cutting after the replacement would leave 37 x's.
    EXPECT_EQ(log.lines().first(), QStringLiteral("Translation: test-model · 5 in · 141 out · ") +
                                       QStringLiteral("第一行").repeated(20) + QStringLiteral(" / ") +
                                       QStringLiteral("x").repeated(39));
}

TEST_F(RemoteEngine, turns_unsuccessful_answers_into_failures) {
    // The refusals carry their detail in different shapes: a message inside "error", a message at
    // the top, a bare code, or nothing that can be used. The 200 answers fail for what they hold:
    // no choice, null or blank content, broken JSON, more than 4 MB (5 × 1024 × 1024 bytes), or a
    // "length" finish, which fails a single text even though some words arrived.
    struct Case {
        ChatServer::Answer answer;
        const char* description;
    } cases[] = {
        {{401, R"({"error":{"message":"invalid key"}})"}, "Key refused: invalid key"},
        {{403, R"({"message":"forbidden"})"}, "Key refused: forbidden"},
        {{429, R"({"code":1301})"}, "Too many requests: code 1301"},
        {{500, ""}, "HTTP 500: no detail"},
        {{404, "<html>not here</html>"}, "HTTP 404: no detail"},
        {{200, R"({"choices":[]})"}, "The model answered with nothing"},
        {{200, R"({"choices":[{"message":{"content":null}}]})"}, "The model answered with nothing"},
        {{200, "not json"}, "The answer could not be read"},
        {{200, R"({"choices":[{"message":{"content":"half)", {}, false, 0, 40}, "The answer could not be read"},
        {{200, QByteArray(5 * 1024 * 1024, ' ')}, "The answer was too long to read (over 4 MB)"},
        {ChatServer::chat(" \n\n "), "The model answered with nothing"},
        {ChatServer::chat(QStringLiteral("半句"), QStringLiteral("length")),
         "The answer was cut off at the model's length limit"},
    };
    // One answer is queued per case and used up by one call, so the cases stay in step with the
    // server. A call that sent a second request would take the next case's answer or upset the
    // count after the loop.
    for (const Case& c : cases) {
        server.enqueue(c.answer);
        EXPECT_EQ(describe(translate(QStringLiteral("Hello"))),
                  QStringLiteral("failure: ") + QString::fromUtf8(c.description))
            << c.description;
    }
    // As many requests as cases: none of these failures, 429 and 500 included, makes a single text
    // go out again.
    EXPECT_EQ(server.requests().size(), std::size(cases));
}

TEST_F(RemoteEngine, sends_nothing_without_a_fit_key_or_address) {
    struct Case {
        QString key;
        QString endpoint;
        const char* description;
    } cases[] = {
        {QString(), server.url(), "Key refused: no key"},
        {QStringLiteral("sk-abc\r\nX-Injected: 1"), server.url(),
         "Key refused: the key holds control characters"},
        {key, QStringLiteral("ftp://127.0.0.1/v1/chat/completions"),
         "Address is not a URL: ftp://127.0.0.1/v1/chat/completions"},
        {key, QStringLiteral("127.0.0.1/v1"), "Address is not a URL: 127.0.0.1/v1/chat/completions"},
    };
    // Key and endpoint are both set in every round, since each would otherwise keep the value of
    // the case before.
    for (const Case& c : cases) {
        ASSERT_TRUE(KeyVault::write(c.key));
        TranslationAPI::setEndpoint(c.endpoint);
        EXPECT_EQ(describe(translate(QStringLiteral("Hello"))),
                  QStringLiteral("failure: ") + QString::fromUtf8(c.description));
    }
    // Counts connections and not requests, so that even a connection opened and dropped without a
    // request would show.
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(RemoteEngine, plain_http_to_another_interface_gets_no_connection) {
    // Stays null unless the machine has an IPv4 address beyond loopback; with several, the last
    // one listed is used. Without one the test is skipped, as it would have no plain http address
    // outside loopback to try.
    QHostAddress outside;
    for (const QHostAddress& address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            outside = address;
    if (outside.isNull())
        GTEST_SKIP() << "this machine has no network interface but loopback";
    ChatServer elsewhere(outside);
    ASSERT_TRUE(elsewhere.isListening());
    // A good answer is waiting, so a call that did get through would return a translation and fail
    // the check for a Failure, instead of failing for some other reason.
    elsewhere.enqueue(ChatServer::chat(QStringLiteral("你好")));
    TranslationAPI::setEndpoint(elsewhere.url());
    const TextResult result = translate(QStringLiteral("Hello"));
    ASSERT_TRUE(std::holds_alternative<Failure>(result));
    EXPECT_EQ(std::get<Failure>(result).kind, Failure::Case::needsHttps);
    EXPECT_EQ(elsewhere.connections(), 0);
}

TEST_F(RemoteEngine, a_redirect_to_another_origin_is_not_followed) {
    // Two servers listening on one address at the same time have different ports, and the port is
    // part of an origin. That alone makes this a redirect to another origin.
    ChatServer other;
    other.enqueue(ChatServer::chat(QStringLiteral("你好")));
    // With a 307 the client repeats the same method and body at the new address. Following it
    // would hand the text to the other server, hence the check that it saw no connection.
    server.enqueue({307, {}, {{"Location", other.url().toUtf8()}}});
    const TextResult result = translate(QStringLiteral("Hello"));
    ASSERT_TRUE(std::holds_alternative<Failure>(result)) << describe(result).toStdString();
    EXPECT_EQ(std::get<Failure>(result).kind, Failure::Case::transport);
    EXPECT_EQ(other.connections(), 0);
}

TEST_F(RemoteEngine, a_redirect_within_the_origin_is_followed) {
    // The same server and port with another path, so the origin is unchanged. The answers are used
    // in order: the redirect goes to the first request, the translation to the one that follows
    // it.
    server.enqueue({307, {}, {{"Location", server.url(QStringLiteral("/v2/chat")).toUtf8()}}});
    server.enqueue(ChatServer::chat(QStringLiteral("你好")));
    EXPECT_EQ(describe(translate(QStringLiteral("Hello"))), QStringLiteral("answer: 你好"));
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[1].path, "/v2/chat");
}

TEST_F(RemoteEngine, a_silent_server_fails_as_no_answer) {
    // The limit is static and shared by every call, so it is put back straight after the call. A
    // failing ASSERT returns from the test at once and would skip a restore placed below it.
    const int before = ChatRequest::timeoutMs;
    ChatRequest::timeoutMs = 300;
    server.enqueue({200, {}, {}, true});
    const TextResult result = translate(QStringLiteral("Hello"));
    ChatRequest::timeoutMs = before;
    ASSERT_TRUE(std::holds_alternative<Failure>(result));
    EXPECT_EQ(std::get<Failure>(result).kind, Failure::Case::transport);
}

// However it trickles, a call ends at its one deadline from the start.
TEST_F(RemoteEngine, a_trickling_server_fails_at_the_deadline_with_a_clear_text) {
    const int before = ChatRequest::timeoutMs;
    ChatRequest::timeoutMs = 500;
    // The whole answer is a good one and is merely slow in coming. A limit that started over with
    // each piece received would let this call succeed in the end.
    server.enqueue({200, ChatServer::chat(QStringLiteral("你好")).body, {}, false, 50});
    QElapsedTimer clock;
    clock.start();
    const TextResult result = translate(QStringLiteral("Hello"));
    const qint64 took = clock.elapsed();
    ChatRequest::timeoutMs = before;
    EXPECT_EQ(describe(result), QStringLiteral("failure: No answer: no whole answer within 0.5 s"));
    // The bound leaves plenty of room above the 500 ms limit for a slow machine.
    EXPECT_LT(took, 2000) << "the trickle kept the call going";
}

TEST_F(RemoteEngine, the_settings_test_gives_its_verdicts) {
    // Four answers for the first four runs, used in this order: a translation, English given back,
    // a blank, a refusal. The fifth run has no key and needs no answer.
    server.enqueue(ChatServer::chat(QStringLiteral("这条线是事物休息的地方。")));
    server.enqueue(ChatServer::chat(QStringLiteral("The line is where things rest.")));
    server.enqueue(ChatServer::chat(QStringLiteral("  \n")));
    server.enqueue({401, R"({"message":"invalid key"})"});

    const auto [ok, detail] = runTest();
    EXPECT_TRUE(ok);
    // The text is model, time in milliseconds and answer. The time differs from run to run, so the
    // start and the end are checked apart.
    EXPECT_TRUE(detail.startsWith(QStringLiteral("test-model · "))) << detail.toStdString();
    EXPECT_TRUE(detail.endsWith(QStringLiteral(" ms · 这条线是事物休息的地方。")));
    // The settings test asks for at most 80 tokens, against 4096 for a translation.
    EXPECT_EQ(bodyOf(server.requests().first()).value("max_tokens").toInt(), 80);
    EXPECT_EQ(userMessage(server.requests().first()), TranslationAPI::testSentence);

    // The request itself went well here, yet the verdict is false: an answer that is still in the
    // source language counts as a failed test. The answer is quoted, so the user can see what came
    // back.
    const auto [echoOk, echo] = runTest();
    EXPECT_FALSE(echoOk);
    EXPECT_TRUE(echo.endsWith(QStringLiteral(
        " ms · answered in the source language, not 简体中文: The line is where things rest.")));
    const auto [emptyOk, empty] = runTest();
    EXPECT_FALSE(emptyOk);
    EXPECT_TRUE(empty.endsWith(QStringLiteral(" ms · the model answered with nothing")));
    // A refusal by the server gives the failure's text alone, without model or time.
    EXPECT_EQ(runTest(), std::pair(false, QStringLiteral("Key refused: invalid key")));

    // Without a key the settings test says "No key yet.", where translate() fails with "Key
    // refused: no key". The request count stays at 4, so this run sent nothing.
    ASSERT_TRUE(KeyVault::write(QString()));
    EXPECT_EQ(runTest(), std::pair(false, QStringLiteral("No key yet.")));
    EXPECT_EQ(server.requests().size(), 4);
}

TEST_F(RemoteEngine, answered_without_translating) {
    // Asks the check directly, with no server involved: the test sentence given back and a blank
    // both count as untranslated, a Chinese sentence does not.
    const LanguageTag hans(QStringLiteral("zh-Hans"));
    EXPECT_TRUE(TranslationAPI::answeredWithoutTranslating(TranslationAPI::testSentence, hans));
    EXPECT_FALSE(TranslationAPI::answeredWithoutTranslating(QStringLiteral("这条线是事物休息的地方。"), hans));
    EXPECT_TRUE(TranslationAPI::answeredWithoutTranslating(QStringLiteral(" \n"), hans));
}

TEST_F(RemoteEngine, a_batch_is_one_numbered_request) {
    server.enqueue(ChatServer::chat(
        QStringLiteral("Here are the translations:\n1\t你好\n2. 早上好\n\n3) 谢谢\n4\tNote")));
    const LinesResult result = translateLines({"Hello", "Good morning", "Thanks"});
    EXPECT_EQ(std::get<QStringList>(result), (QStringList{"你好", "早上好", "谢谢 4\tNote"}));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(userMessage(server.requests().first()),
              QStringLiteral("1\tHello\n2\tGood morning\n3\tThanks"));
}

TEST_F(RemoteEngine, a_batch_asks_once_more_for_the_lines_left_out) {
    server.enqueue(ChatServer::chat(QStringLiteral("1\tA\n4\tD")));
    server.enqueue(ChatServer::chat(QStringLiteral("1\tB\n2\tC")));
    test::LogSince log;
    const LinesResult result = translateLines({"a", "b", "c", "d"});
    EXPECT_EQ(std::get<QStringList>(result), (QStringList{"A", "B", "C", "D"}));
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(userMessage(server.requests()[1]), QStringLiteral("1\tb\n2\tc"));
    EXPECT_TRUE(log.lines().contains(
        QStringLiteral("Translation: answer left 2/4 line(s) out — asking again")));
}

// The second request fails the whole call, first answers and all, whether it fails on the
// way or comes back blank.
TEST_F(RemoteEngine, a_failed_second_request_fails_the_whole_batch) {
    const struct {
        const char* name;
        ChatServer::Answer second;
        Failure::Case kind;
    } cases[] = {
        {"HTTP 500", {500, {}}, Failure::Case::http},
        {"a blank reply", ChatServer::chat(QStringLiteral(" \n ")), Failure::Case::emptyAnswer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.enqueue(ChatServer::chat(QStringLiteral("1\tA\n3\tC")));
        server.enqueue(c.second);
        const LinesResult result = translateLines({"a", "b", "c"});
        ASSERT_TRUE(std::holds_alternative<Failure>(result));
        EXPECT_EQ(std::get<Failure>(result).kind, c.kind);
    }
    // Two cases of two requests each: a failed second request is not followed by a third.
    EXPECT_EQ(server.requests().size(), 4);
}

TEST_F(RemoteEngine, a_batch_cut_off_loses_its_last_line_and_asks_for_it_again) {
    server.enqueue(ChatServer::chat(QStringLiteral("1\tA\n2\tB\n3\tC ha"), QStringLiteral("length")));
    server.enqueue(ChatServer::chat(QStringLiteral("1\tC whole")));
    const LinesResult result = translateLines({"a", "b", "c"});
    EXPECT_EQ(std::get<QStringList>(result), (QStringList{"A", "B", "C whole"}));
    EXPECT_EQ(userMessage(server.requests()[1]), QStringLiteral("1\tc"));
}

TEST_F(RemoteEngine, a_batch_left_with_no_answer_is_not_asked_again) {
    // The one line is also the last of a cut-off answer, so it is dropped and nothing is paired. A
    // second request is made when some lines were answered, not when none were. The call still
    // counts as a success, with an empty string in the line's place.
    server.enqueue(ChatServer::chat(QStringLiteral("1\tA ha"), QStringLiteral("length")));
    test::LogSince log;
    const LinesResult result = translateLines({"a"});
    EXPECT_EQ(std::get<QStringList>(result), (QStringList{""}));
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(log.lines().contains(QStringLiteral("Translation: no line paired in an answer of 1")));
}

TEST_F(RemoteEngine, an_empty_batch_sends_nothing_and_a_blank_reply_fails) {
    EXPECT_EQ(std::get<QStringList>(translateLines({})), QStringList());
    // Checked before the next call, which does connect.
    EXPECT_EQ(server.connections(), 0);
    // A wholly blank reply is a failure, unlike a reply with words in it of which no line could be
    // paired.
    server.enqueue(ChatServer::chat(QStringLiteral("  ")));
    const LinesResult blank = translateLines({"a"});
    ASSERT_TRUE(std::holds_alternative<Failure>(blank));
    EXPECT_EQ(std::get<Failure>(blank).kind, Failure::Case::emptyAnswer);
}

} // namespace
} // namespace quillane
