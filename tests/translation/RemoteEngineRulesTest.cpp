// The remote engine's rules that need no server: settings, addresses, messages, error
// details and the numbered-line protocol.
#include "PrintQt.h"
#include "platform/Defaults.h"
#include "platform/Graphemes.h"
#include "translation/ChatRequest.h"
#include "translation/NumberedLines.h"
#include "translation/TranslationAPI.h"

#include <gtest/gtest.h>

namespace quillane {
namespace {

using Failure = TranslationFailure;

// Blank means nothing but whitespace, so spaces or a lone newline bring the default back. The last
// values set stay in the shared settings after this test; the other tests here pass address and
// model as arguments and do not depend on them.
TEST(RemoteEngineSettings, read_trimmed_and_blank_reads_as_the_default) {
    TranslationAPI::setEndpoint(QStringLiteral("   "));
    TranslationAPI::setModel(QStringLiteral("\n"));
    EXPECT_EQ(TranslationAPI::endpoint(), TranslationAPI::defaultEndpoint);
    EXPECT_EQ(TranslationAPI::model(), QStringLiteral("Qwen/Qwen2.5-7B-Instruct"));
    EXPECT_TRUE(TranslationAPI::defaultEndpoint.startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(TranslationAPI::defaultEndpoint.endsWith(QStringLiteral("/v1/chat/completions")));
    TranslationAPI::setEndpoint(QStringLiteral("  https://example.test/v1 \n"));
    TranslationAPI::setModel(QStringLiteral(" qwen-plus "));
    // Reads the stored value past endpoint(), which shows that the setting is already trimmed in
    // the store and not merely on the way out.
    EXPECT_EQ(Defaults::shared().stringValue(TranslationAPI::endpointKey),
              QStringLiteral("https://example.test/v1"));
    EXPECT_EQ(TranslationAPI::model(), QStringLiteral("qwen-plus"));
}

// An address ending in /v1, with or without one slash, gets /chat/completions added, and a
// complete address loses one trailing slash. Anything else is kept as typed, its slash included.
// The match is exact: /V1 and /v1// are not taken for /v1.
TEST(RemoteEngineRules, resolved_endpoints) {
    const QString host = QStringLiteral("https://api.example.test");
    struct Case {
        const char* typed;
        const char* wanted;
    } cases[] = {
        {"/compatible-mode/v1", "/compatible-mode/v1/chat/completions"},
        {"/compatible-mode/v1/", "/compatible-mode/v1/chat/completions"},
        {"/v1/chat/completions", "/v1/chat/completions"},
        {"/v1/chat/completions/", "/v1/chat/completions"},
        {"/api/v1/translate", "/api/v1/translate"},
        {"/api/v1/translate/", "/api/v1/translate/"},
        {"/v1//", "/v1//"},
        {"/V1", "/V1"},
    };
    // Spaces before and a newline after are added to every row, so trimming is checked along with
    // each rule.
    for (const Case& c : cases)
        EXPECT_EQ(TranslationAPI::resolvedEndpoint(QStringLiteral("  ") + host + c.typed +
                                                   QStringLiteral("\n")),
                  host + c.wanted)
            << c.typed;
}

// Models whose name starts with qwen-mt, in any case, get no system message: the rules go before
// the text in one user message, with a blank line between. Other models get the rules and the text
// as two messages.
TEST(RemoteEngineRules, messages_by_model_and_the_text_cut_in_characters) {
    using M = TranslationAPI::Message;
    EXPECT_EQ(TranslationAPI::messages("R", "T", "qwen-plus"),
              (QList<M>{{"system", "R"}, {"user", "T"}}));
    EXPECT_EQ(TranslationAPI::messages("R", "T", "qwen-mt-plus"), (QList<M>{{"user", "R\n\nT"}}));
    EXPECT_EQ(TranslationAPI::messages("R", "T", "QWEN-MT-Turbo"), (QList<M>{{"user", "R\n\nT"}}));
    // 20,000 characters of two UTF-16 units each: the cut counts characters.
    const QString long_ = QString(QStringLiteral("😀")).repeated(20000);
    const QList<M> cut = TranslationAPI::messages("R", long_, "qwen-plus");
    // The 16,000 characters kept here are 32,000 UTF-16 units. A cut at 16,000 units would leave
    // 8,000 of these emoji, and a cut at an odd unit would split one.
    EXPECT_EQ(Graphemes::count(cut.at(1).content), 16000);
    // The limit applies to the text; the rules stay whole.
    EXPECT_EQ(cut.at(0).content, QStringLiteral("R"));
}

// The first usable value is taken. A message that is not a string is passed over, so 7 gives way
// to the code 1301; a code that is not a whole number is passed over as well, so 1.5 gives way to
// the message inside error. An error that is a bare string, an array at the top level, and a body
// that is not JSON give no detail.
TEST(RemoteEngineRules, error_details_from_the_body) {
    struct Case {
        const char* body;
        std::optional<QString> detail;
    } cases[] = {
        {R"({"message":"slow down"})", "slow down"},
        {R"({"message":7,"code":1301})", "code 1301"},
        {R"({"code":1.5,"error":{"message":"bad key"}})", "bad key"},
        {R"({"error":{"message":"bad key"}})", "bad key"},
        {R"({"error":"bad key"})", std::nullopt},
        {R"([1,2])", std::nullopt},
        {"", std::nullopt},
        {"<html>", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChatRequest::message(c.body), c.detail) << c.body;
}

TEST(RemoteEngineRules, failure_descriptions) {
    EXPECT_EQ(Failure::of(Failure::Case::badEndpoint, "ftp://x").errorDescription(),
              QStringLiteral("Address is not a URL: ftp://x"));
    EXPECT_EQ(Failure::of(Failure::Case::rejected, "no key").errorDescription(),
              QStringLiteral("Key refused: no key"));
    EXPECT_EQ(Failure::of(Failure::Case::rateLimited, "code 1301").errorDescription(),
              QStringLiteral("Too many requests: code 1301"));
    EXPECT_EQ(Failure::httpStatus(500, "no detail").errorDescription(),
              QStringLiteral("HTTP 500: no detail"));
    // Made without a detail, so the sentence stands without a colon and a tail.
    EXPECT_EQ(Failure::of(Failure::Case::emptyAnswer).errorDescription(),
              QStringLiteral("The model answered with nothing"));
}

TEST(RemoteEngineRules, the_key_goes_over_https_or_to_this_computer_only) {
    struct Case {
        const char* address;
        std::optional<Failure::Case> failure;
    } cases[] = {
        {"https://api.example.test/v1/chat/completions", std::nullopt},
        {"http://127.0.0.1:8080/v1/chat/completions", std::nullopt},
        {"http://127.8.9.10/v1/chat/completions", std::nullopt},
        {"http://localhost:1234/v1/chat/completions", std::nullopt},
        {"http://[::1]:1234/v1/chat/completions", std::nullopt},
        {"http://api.example.test/v1/chat/completions", Failure::Case::needsHttps},
        {"http://192.168.1.5/v1/chat/completions", Failure::Case::needsHttps},
        {"http://localhost.example.test/v1", Failure::Case::needsHttps},
        {"ftp://api.example.test/v1/chat/completions", Failure::Case::badEndpoint},
        {"api.example.test/v1/chat/completions", Failure::Case::badEndpoint},
        {"https://", Failure::Case::badEndpoint},
    };
    for (const Case& c : cases) {
        const auto checked = ChatRequest::checkedEndpoint(QString::fromUtf8(c.address));
        // The check returns either a usable address or a failure; get_if gives null for the first.
        const Failure* failure = std::get_if<Failure>(&checked);
        if (c.failure) {
            // Has to stop the test, since the next lines read through the pointer.
            ASSERT_NE(failure, nullptr) << c.address;
            EXPECT_EQ(failure->kind, *c.failure) << c.address;
            // The detail is the address as given, which the error description then shows after its
            // colon.
            EXPECT_EQ(failure->detail, QString::fromUtf8(c.address));
        } else {
            EXPECT_EQ(failure, nullptr) << c.address;
        }
    }
}

TEST(RemoteEngineRules, keys_with_control_characters_are_told) {
    // Spaces and letters outside ASCII are no control characters, even at the ends.
    EXPECT_FALSE(ChatRequest::hasControlCharacters(QStringLiteral(" sk-abc 中文 ")));
    // Beyond the ASCII controls this takes in DEL, the next-line character U+0085 and the line
    // separator U+2028. The null character stays in the string because QString keeps its own
    // length.
    for (const char16_t c : {u'\n', u'\r', u'\0', u'\x7f', u'\x85', u'\x2028'})
        EXPECT_TRUE(ChatRequest::hasControlCharacters(QStringLiteral("sk") + QChar(c) + "x"))
            << int(c);
}

// The text is compared only in rows that have a number.
struct NumberedCase {
    const char* line;
    int number; // -1: none
    const char* text;
};

// At most three digits are read and a separator is not required, so "1234 apples" splits into 123
// and "4 apples". A dot, colon or comma directly before another digit belongs to the text, which
// is why "1.5 apples" has no number while "2. 5 apples" has. An escaped tab, written as backslash
// and t, separates like a real one. Full-width digits do not count, and a number with nothing
// after it is no numbered line.
TEST(NumberedLinesTest, reads_one_reply_line) {
    const NumberedCase cases[] = {
        {"12. Hello", 12, "Hello"},
        {"3) Hola", 3, "Hola"},
        {"4：你好", 4, "你好"},
        {"5、こんにちは", 5, "こんにちは"},
        {"6 - Hallo", 6, "Hallo"},
        {"7\\tCiao", 7, "Ciao"},
        {"8\tTab", 8, "Tab"},
        {"1234 apples", 123, "4 apples"},
        {"0\tZero", 0, "Zero"},
        {"9", -1, ""},
        {"９\tA", -1, ""},
        // A number running into a decimal or a time is the text's own.
        {"1.5 apples", -1, ""},
        {"1.5 kg", -1, ""},
        {"10:30 meeting", -1, ""},
        {"3,5 m", -1, ""},
        {"2. 5 apples", 2, "5 apples"},
    };
    for (const NumberedCase& c : cases) {
        const auto got = NumberedLines::numbered(QString::fromUtf8(c.line));
        if (c.number < 0) {
            EXPECT_EQ(got, std::nullopt) << c.line;
        } else {
            // Stops the test before the empty optional is read.
            ASSERT_TRUE(got) << c.line;
            EXPECT_EQ(got->first, c.number) << c.line;
            EXPECT_EQ(got->second, QString::fromUtf8(c.text)) << c.line;
        }
    }
}

// The result has exactly count slots, and those without a reply stay empty. Once a number has been
// found, a line without one, or with one outside 1 to count, is joined to the last slot written by
// a space. In "2024 it rained" the number read is 202, beyond the two slots, so the whole line
// continues slot 1. Text before the first number is dropped. If no line has a number, the
// non-empty lines fill the slots in order.
TEST(NumberedLinesTest, pairs_replies_into_slots) {
    struct Case {
        const char* name;
        const char* reply;
        qsizetype count;
        QStringList wanted;
    } cases[] = {
        {"worked example", "Here are the translations:\n1\t你好\n2. 早上好\n\n3) 谢谢\n4\tNote", 3,
         {"你好", "早上好", "谢谢 4\tNote"}},
        {"spaced", "1\t布局构建器\n2 对照\n3  原位置\n4 一键操作", 4,
         {"布局构建器", "对照", "原位置", "一键操作"}},
        {"wrapped", "1\t甲\n2\t乙\n丙", 2, {"甲", "乙 丙"}},
        {"escaped", "1\\t甲", 1, {"甲"}},
        {"out of order", "2\tb\n1\ta", 2, {"a", "b"}},
        {"repeated number keeps the last", "1\ta\n1\tb", 1, {"b"}},
        {"a year continues", "1\tIn\n2024 it rained", 2, {"In 2024 it rained", ""}},
        {"a decimal continues", "1\tWeigh\n1.5 kg of flour\n2\tStir", 2,
         {"Weigh 1.5 kg of flour", "Stir"}},
        {"a time continues", "1\tMeet at\n10:30 sharp", 1, {"Meet at 10:30 sharp"}},
        {"by position", " one \n\ntwo\n", 3, {"one", "two", ""}},
        {"extra pieces dropped", "a\nb\nc", 2, {"a", "b"}},
        {"nothing", "", 2, {"", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranslationAPI::paired(QString::fromUtf8(c.reply), c.count), c.wanted) << c.name;
}

// last is a zero-based index and means the latest slot written, not the highest. After 2 and then
// 1, "more" continues slot 0, so the answer is 0.
TEST(NumberedLinesTest, the_last_slot_written_is_known) {
    EXPECT_EQ(NumberedLines::paired(QStringLiteral("2\tb\n1\ta\nmore"), 2).last, 0);
    EXPECT_EQ(NumberedLines::paired(QStringLiteral("x\ny"), 3).last, 1);
    EXPECT_EQ(NumberedLines::paired(QStringLiteral(""), 3).last, std::nullopt);
}

TEST(NumberedLinesTest, the_request_texts) {
    // A line break inside an entry is sent as it is; the number and tab mark where the next entry
    // begins.
    EXPECT_EQ(NumberedLines::userMessage({"Hello", "Good morning", "Two\nlines"}),
              QStringLiteral("1\tHello\n2\tGood morning\n3\tTwo\nlines"));
    const QString prompt = NumberedLines::systemPrompt(QStringLiteral("简体中文"));
    EXPECT_TRUE(prompt.startsWith(QStringLiteral(
        "You are a translation engine. Translate each numbered line into 简体中文.\n\nRules:\n1. ")));
    EXPECT_TRUE(prompt.endsWith(QStringLiteral("that is not in the text.")));
    // Seven breaks make eight lines: the opening sentence, a blank line, the heading and five
    // more, with no break at the end.
    EXPECT_EQ(prompt.count(u'\n'), 7);
}

} // namespace
} // namespace quillane
