// The capture's translation on the card and in place, on a real overlay surface that is never
// shown: each outcome of the card's engine order, and the in-place cases, with the remote
// engine at a server of the test's own, the key in a private keyring and real Apertium.
#include "PrintQt.h"
#include "ChatServer.h"
#include "PrivateKeyring.h"
#include "capture/CaptureBar.h"
#include "capture/CaptureSurface.h"
#include "capture/CaptureTranslation.h"
#include "capture/InPlaceTranslation.h"
#include "capture/ResultCard.h"
#include "platform/Apertium.h"
#include "settings/TranslationTargets.h"
#include "support/LogLines.h"
#include "translation/KeyVault.h"
#include "translation/TranslationAPI.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace quillane {
namespace {

using test::ChatServer;
using Refusal = CaptureState::Refusal;

// Replies and timers are delivered by the event loop, so waiting has to pump it; a plain sleep
// would hold back the very thing awaited. The condition is asked once more at the end, so a change
// in the last round still counts.
bool settle(const std::function<bool()>& done, int limitMs = 60'000) {
    const QDeadlineTimer deadline(limitMs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return done();
}

// The PATH without the translator, while it lives.
class NoTranslator {
public:
    // PATH is saved before it is pointed at an empty folder. This hides every program looked up by
    // name, not the translator alone, so nothing else that needs one should run while this object
    // lives.
    NoTranslator() : path_(qgetenv("PATH")) { qputenv("PATH", dir_.path().toUtf8()); }
    ~NoTranslator() { qputenv("PATH", path_); }

private:
    QTemporaryDir dir_;
    QByteArray path_;
};

class CaptureTranslationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(test::PrivateKeyring::shared().failure(), QString());
        // The keyring is shared between tests, so storing an empty key clears what an earlier one
        // wrote. Cases without a key depend on this to reach the translator on this computer.
        ASSERT_TRUE(KeyVault::write(QString()));
        ASSERT_TRUE(server.isListening());
        // The endpoint and the model are global settings and must be in place before anything is
        // translated, so that requests go to the test's server.
        TranslationAPI::setEndpoint(server.url());
        TranslationAPI::setModel(QStringLiteral("test-model"));
        QImage blank(400, 300, QImage::Format_RGB32);
        blank.fill(Qt::white);
        surface = std::make_unique<CaptureSurface>(blank, QGuiApplication::primaryScreen(),
                                                   QList<PickableWindow>{});
    }
    CaptureState& state() { return surface->state(); }

    // Puts the state where a finished reading leaves it, then asks for the translation and waits
    // for it to end. A wait that runs out is not reported here, which is why the outcome test
    // checks translating again.
    void askCard(const QString& words) {
        state().reading = CaptureState::Found{words};
        // Set before the call, because a script conversion can finish inside it. Set afterwards,
        // the flag would stay up and the wait would run to its limit.
        state().translating = true;
        CaptureTranslation::translate(QPointer<CaptureSurface>(surface.get()), words);
        settle([this] { return !state().translating; });
    }

    ChatServer server;
    std::unique_ptr<CaptureSurface> surface;
};

// The overlay judges an answer by its own rule also where no controller has started, as in a
// harness: an echo of the words is refused, a translation lands.
TEST(CaptureSurfaceAnswer, an_echo_is_refused_without_a_controller) {
    struct Case {
        const char* name;
        QString answer;
        bool refused;
    };
    const Case cases[] = {{"the_words_again", QStringLiteral("Screenshot Preview"), true},
                          {"a_translation", QStringLiteral("截图预览"), false}};
    QImage blank(40, 30, QImage::Format_RGB32);
    blank.fill(Qt::white);
    TranslationTargets::setCurrent(QStringLiteral("zh-Hans"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a surface of its own, so a refusal from the first cannot show up in the
        // second.
        CaptureSurface surface(blank, QGuiApplication::primaryScreen(), {});
        surface.preview().previewReading = QStringLiteral("Screenshot Preview");
        surface.state().translating = true;
        surface.showTranslation(c.answer);
        // The two checks together ask for exactly one outcome: an echo leaves a refusal and no
        // translation, an answer the reverse.
        EXPECT_EQ(surface.state().refusal.has_value(), c.refused);
        EXPECT_EQ(surface.state().translation.has_value(), !c.refused);
    }
}

// The defaults describe a computer with no key, the translator installed, no prepared reply and no
// outcome, so a row names what differs. An empty log text skips the log check, but the number of
// requests is compared in every row, and leaving it out asserts that the server was not asked.
struct CardCase {
    const char* name;
    const char* words;
    const char* target;
    bool key = false;
    bool translator = true;
    std::optional<ChatServer::Answer> answer = std::nullopt;
    std::optional<QString> translation = std::nullopt;
    std::optional<Refusal> refusal = std::nullopt;
    bool noop = false;
    const char* logged = "";
    int requests = 0;
};

// GoogleTest finds this by its name and parameter type and prints the row's name on failure, in
// place of the raw bytes of the struct.
void PrintTo(const CardCase& c, std::ostream* out) {
    *out << c.name;
}

class CardOutcomes : public CaptureTranslationTest, public ::testing::WithParamInterface<CardCase> {};

// The rows pin the order of the engines. Script conversion and the check for text already in the
// target come before the remote engine, so they expect no request even with a key. With a key,
// text of unknown language is still sent; without one it is refused as unsure. Without a key or a
// translator the refusal is failed even for English into English, so the missing translator is
// noticed before the language is compared.
const CardCase cardCases[] = {
    {.name = "script_conversion",
     .words = "这是一段被识别出来的中文，用来检查语言判断。",
     .target = "zh-Hant",
     .key = true,
     .translation = QStringLiteral("這是一段被識別出來的中文，用來檢查語言判斷。"),
     .logged = "Capture text: zh → zh-Hant by script conversion"},
    {.name = "remote_answer",
     .words = "The quick brown fox jumps over the lazy dog.",
     .target = "zh-Hans",
     .key = true,
     .answer = ChatServer::chat(QStringLiteral("敏捷的棕色狐狸跳过了懒狗。")),
     .translation = QStringLiteral("敏捷的棕色狐狸跳过了懒狗。"),
     .requests = 1},
    {.name = "remote_error",
     .words = "The quick brown fox jumps over the lazy dog.",
     .target = "zh-Hans",
     .key = true,
     .answer = ChatServer::Answer{500, {}},
     .refusal = Refusal::failed,
     .logged = "Capture text: remote translation failed — HTTP 500: no detail",
     .requests = 1},
    {.name = "remote_answer_that_repeats_the_words",
     .words = "The quick brown fox jumps over the lazy dog.",
     .target = "zh-Hans",
     .key = true,
     .answer = ChatServer::chat(QStringLiteral("The quick brown fox jumps over the lazy dog.")),
     .refusal = Refusal::failed,
     .logged = "Capture text: the answer came back untranslated",
     .requests = 1},
    {.name = "remote_asked_even_when_the_language_is_unknown",
     .words = "729 1240 38.5",
     .target = "zh-Hans",
     .key = true,
     .answer = ChatServer::chat(QStringLiteral("七百二十九")),
     .translation = QStringLiteral("七百二十九"),
     .requests = 1},
    {.name = "already_in_the_target_with_a_key",
     .words = "The quick brown fox jumps over the lazy dog.",
     .target = "en",
     .key = true,
     .noop = true,
     .logged = "Capture text: already en"},
    {.name = "no_key_and_no_translator",
     .words = "The quick brown fox jumps over the lazy dog.",
     .target = "en",
     .translator = false,
     .refusal = Refusal::failed,
     .logged = "Capture text: no translation on this computer (needs Apertium)"},
    {.name = "no_key_and_no_language",
     .words = "729 1240",
     .target = "es",
     .refusal = Refusal::unsure,
     .logged = "Capture text: cannot tell which language 8 character(s) are in"},
    {.name = "no_key_already_in_the_target",
     .words = "The quick brown fox jumps over the lazy dog.",
     .target = "en",
     .noop = true,
     .logged = "Capture text: already en"},
    {.name = "on_device_answer",
     .words = "Hello world",
     .target = "es",
     .translation = QStringLiteral("Hola Mundo")},
    {.name = "on_device_pair_not_installed",
     .words = "The quick brown fox jumps over the lazy dog.",
     .target = "zh-Hans",
     .refusal = Refusal::unsupported,
     .logged = "Capture text: no pair en → zh"},
};

TEST_P(CardOutcomes, end_as_the_engine_order_says) {
    const CardCase& c = GetParam();
    TranslationTargets::setCurrent(QString::fromUtf8(c.target));
    if (c.key)
        ASSERT_TRUE(KeyVault::write(QStringLiteral("sk-test")));
    if (c.answer)
        server.enqueue(*c.answer);
    // Held in an optional outside the condition, so that the PATH stays hidden until the test ends
    // and not just to the end of the if.
    std::optional<NoTranslator> hidden;
    if (!c.translator)
        hidden.emplace();
    test::LogSince log;
    askCard(QString::fromUtf8(c.words));

    EXPECT_FALSE(state().translating);
    // Translation, refusal and the nothing-to-do flag are compared in every row, so an expected
    // outcome also rules out the other two.
    EXPECT_EQ(state().translation, c.translation);
    EXPECT_EQ(state().refusal, c.refusal);
    EXPECT_EQ(state().translateNoop, c.noop);
    if (*c.logged)
        EXPECT_TRUE(log.lines().contains(QString::fromUtf8(c.logged))) << log.lines().join(u'\n').toStdString();
    EXPECT_EQ(server.requests().size(), c.requests);
}

INSTANTIATE_TEST_SUITE_P(Card, CardOutcomes, ::testing::ValuesIn(cardCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaptureTranslationTest, an_on_device_failure_is_no_translation) {
    TranslationTargets::setCurrent(QStringLiteral("es"));
    // The time limit and the PATH are global to the process, so both are kept and put back before
    // the checks.
    const int before = Apertium::timeLimitMs;
    QTemporaryDir dir;
    QFile script(dir.filePath(QStringLiteral("apertium")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // With exec the sleep takes the shell's place, so ending the process that was started ends the
    // sleep too and leaves no child behind.
    script.write("#!/bin/sh\nexec sleep 60\n");
    // Closing writes the script out, and Linux refuses to run a file that is still open for
    // writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front so that its script is found before the real translator. The old
    // PATH stays behind it because the script itself needs to find sleep.
    qputenv("PATH", dir.path().toUtf8() + ':' + path);
    // At 300 ms the limit passes long before the script's 60 seconds, so the run ends as a failure
    // of the translator.
    Apertium::timeLimitMs = 300;
    test::LogSince log;
    askCard(QStringLiteral("Hello world"));
    Apertium::timeLimitMs = before;
    qputenv("PATH", path);
    EXPECT_EQ(state().refusal, Refusal::failed);
    EXPECT_TRUE(log.lines().filter(QStringLiteral("Capture text: translation failed — ")).size() == 1)
        << log.lines().join(u'\n').toStdString();
}

TEST_F(CaptureTranslationTest, only_the_latest_request_delivers) {
    // The first request goes to the server and fails; the second is converted at once. The
    // first one's refusal, arriving later, must not replace the second one's answer.
    ASSERT_TRUE(KeyVault::write(QStringLiteral("sk-test")));
    server.enqueue({500, {}});
    TranslationTargets::setCurrent(QStringLiteral("zh-Hant"));
    state().reading = CaptureState::Found{QStringLiteral("Good morning")};
    state().translating = true;
    CaptureTranslation::translate(QPointer<CaptureSurface>(surface.get()), QStringLiteral("Good morning"));
    state().reading = CaptureState::Found{QStringLiteral("说明尾巴")};
    CaptureTranslation::translate(QPointer<CaptureSurface>(surface.get()), QStringLiteral("说明尾巴"));
    test::LogSince log;
    // The wait is on the log line, because a late refusal that is rightly dropped changes nothing
    // in the state that could be waited for.
    ASSERT_TRUE(settle([&] { return !log.lines().filter("remote translation failed").isEmpty(); }));
    EXPECT_EQ(state().translation, QStringLiteral("說明尾巴"));
    EXPECT_EQ(state().refusal, std::nullopt);
}

// A picture of paragraphs far apart, large enough to read.
QImage page(const QStringList& paragraphs) {
    // Each paragraph gets a band 140 pixels high with its baseline at 80, so three of them make a
    // picture 420 high with baselines at 80, 220 and 360. The wide gaps let them be read as
    // separate blocks.
    QImage image(900, 140 * int(paragraphs.size()), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        // The first character picks the font for the whole paragraph: 这 lies above 0x2E80 and T
        // far below it. A paragraph must therefore not be empty.
        QFont font(paragraphs[i].front().unicode() > 0x2E80 ? QStringLiteral("Noto Sans CJK SC")
                                                            : QStringLiteral("DejaVu Sans"));
        font.setPixelSize(30);
        painter.setFont(font);
        painter.setPen(QColor(20, 20, 20));
        painter.drawText(QPointF(40, 80 + 140 * i), paragraphs[i]);
    }
    return image;
}

class InPlace : public CaptureTranslationTest {
protected:
    // Starts from a reading under way, hands over the cut and waits for the end. The reading is
    // reset each time, so a test can call this twice without the second wait being met by the
    // first result.
    void read(const std::optional<QImage>& cut) {
        state().reading = CaptureState::Going{};
        state().translating = true;
        delivered = false;
        InPlaceTranslation::readCut(QPointer<CaptureSurface>(surface.get()), cut);
        settle([this] {
            // Two signs end the wait: the reading has turned into words or nothing, or there was
            // nothing to translate. A wait on the reading alone could miss the second.
            const auto* going = state().reading ? std::get_if<CaptureState::Going>(&*state().reading)
                                                : nullptr;
            return !going || state().translateNoop;
        });
    }
    QString words() const {
        const auto* found = surface->state().reading
                                ? std::get_if<CaptureState::Found>(&*surface->state().reading)
                                : nullptr;
        // Anything but found words gives an empty string, a reading still under way included.
        return found ? found->words : QString();
    }
    bool delivered = false;
};

TEST_F(InPlace, blocks_already_in_the_target_are_set_aside) {
    ASSERT_TRUE(KeyVault::write(QStringLiteral("sk-test")));
    TranslationTargets::setCurrent(QStringLiteral("zh-Hans"));
    // The numbers in the reply count the blocks that were sent, not those on the page. The Chinese
    // block is held back, so 2 answers the third paragraph.
    server.enqueue(ChatServer::chat(QStringLiteral("1\t房子很大。\n2\t早上好。")));
    test::LogSince log;
    read(page({"The house is big.", "这是中文的段落。", "Good morning."}));
    ASSERT_EQ(server.requests().size(), 1);
    // In the request's JSON a tab is written as a backslash and a t. One stands between number and
    // text of each block, so two of them mean two blocks were sent.
    EXPECT_EQ(QString::fromUtf8(server.requests()[0].body).count(QStringLiteral("\\t")), 2);
    EXPECT_TRUE(log.lines().contains(QStringLiteral(
        "Capture text: in-place 2/3 block(s) to translate into 简体中文 · already zh")))
        << log.lines().join(u'\n').toStdString();
    EXPECT_TRUE(log.lines().contains(QStringLiteral("Capture text: in-place 2/2 block(s) answered")));
    EXPECT_TRUE(state().inPlaceImage.has_value());
    EXPECT_EQ(state().translateNote, std::nullopt);
    // The block set aside returns at its own place with its own words, so the text still follows
    // the page.
    EXPECT_EQ(words(), QStringLiteral("房子很大。\n这是中文的段落。\n早上好。"));
    // The boxes cover all three blocks, the one that needed no translation too.
    EXPECT_EQ(state().inPlaceBoxes.size(), 3);
}

// A failed call leaves every block behind, those already in the target among them.
TEST_F(InPlace, a_failed_call_leaves_every_block_behind) {
    ASSERT_TRUE(KeyVault::write(QStringLiteral("sk-test")));
    TranslationTargets::setCurrent(QStringLiteral("zh-Hans"));
    server.enqueue({500, {}});
    read(page({"The house is big.", "这是中文的段落。", "Good morning."}));
    ASSERT_TRUE(state().translateNote.has_value());
    // Two blocks were to be translated, yet the note says 3, because the Chinese one is counted
    // with them.
    EXPECT_TRUE(state().translateNote->contains(QStringLiteral("3"))) << state().translateNote->toStdString();
    EXPECT_FALSE(state().inPlaceImage.has_value());
}

TEST_F(InPlace, every_block_in_the_target_is_nothing_to_do) {
    TranslationTargets::setCurrent(QStringLiteral("en"));
    test::LogSince log;
    read(page({"The house is big.", "Good morning to all of you."}));
    EXPECT_TRUE(state().translateNoop);
    EXPECT_TRUE(log.lines().contains(
        QStringLiteral("Capture text: in-place 0/2 block(s) to translate into English · already en")))
        << log.lines().join(u'\n').toStdString();
    // With no key stored, and every block already in the target, the server must not even see a
    // connection.
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(InPlace, missing_and_repeated_answers_are_left_behind) {
    ASSERT_TRUE(KeyVault::write(QStringLiteral("sk-test")));
    TranslationTargets::setCurrent(QStringLiteral("zh-Hans"));
    // Line 2 comes back as it was, line 3 not at all, and the second request brings nothing.
    server.enqueue(ChatServer::chat(QStringLiteral("1\t房子很大。\n2\tGood morning to all of you.")));
    // This reply has no number and tab, so it cannot be matched to a block, and the two that were
    // open stay open.
    server.enqueue(ChatServer::chat(QStringLiteral("unrelated words")));
    read(page({"The house is big.", "Good morning to all of you.", "Thank you very much."}));
    EXPECT_TRUE(state().inPlaceImage.has_value());
    EXPECT_EQ(state().translateNote, QStringLiteral("2 areas could not be translated"));
    // Blocks left behind keep the words that were read, so the text has no gaps and its order
    // matches the page.
    EXPECT_EQ(words(), QStringLiteral("房子很大。\nGood morning to all of you.\nThank you very much."));
}

TEST_F(InPlace, script_conversion_takes_only_chinese_in_the_source_script) {
    TranslationTargets::setCurrent(QStringLiteral("zh-Hant"));
    test::LogSince log;
    read(page({"这是中文的段落，说明尾巴。", "面条很好吃，这里有一只鸟。", "Hello"}));
    // The log gives all the blocks of the page, so it says 3 although the English one is not
    // converted.
    EXPECT_TRUE(log.lines().contains(QStringLiteral("Capture text: in-place 3 block(s) by script conversion")))
        << log.lines().join(u'\n').toStdString();
    EXPECT_TRUE(state().inPlaceImage.has_value());
    // The English block is not painted over with its own words: it counts as left behind.
    EXPECT_EQ(state().translateNote, QStringLiteral("1 areas could not be translated"));
    EXPECT_TRUE(words().startsWith(QStringLiteral("這是中文的段落"))) << words().toStdString();
}

TEST_F(InPlace, no_engine_fails_with_the_read_words) {
    TranslationTargets::setCurrent(QStringLiteral("es"));
    // Together with the empty key from the set-up, this leaves neither a remote engine nor one on
    // this computer.
    NoTranslator hidden;
    test::LogSince log;
    read(page({"The house is big.", "Good morning."}));
    EXPECT_FALSE(state().inPlaceImage.has_value());
    // The words survive the failure, so the user still has the reading when the translation is
    // missing.
    EXPECT_EQ(words(), QStringLiteral("The house is big.\nGood morning."));
    EXPECT_EQ(state().translation, std::nullopt);
    EXPECT_EQ(state().translateNote, QStringLiteral("2 areas could not be translated"));
    EXPECT_TRUE(log.lines().contains(QStringLiteral(
        "Capture text: in-place translation failed — No translation engine here (no key and no "
        "translator installed)")))
        << log.lines().join(u'\n').toStdString();
}

// Where nothing was translated the card shows the read words alone, never as their own
// translation, and the toolbar's line says why.
struct UntranslatedCase {
    // A prepared answer also makes the test store a key, so its presence chooses the remote engine
    // and its absence the translator on this computer.
    const char* name;
    const char* target;
    std::optional<QByteArray> answer = std::nullopt; // the remote engine's, with a key stored
    std::optional<Refusal> refusal = std::nullopt;
    std::optional<QString> note = std::nullopt;
    const char* line;
};

class InPlaceUntranslated : public InPlace, public ::testing::WithParamInterface<UntranslatedCase> {};

TEST_P(InPlaceUntranslated, shows_the_words_alone_and_says_why) {
    const UntranslatedCase& c = GetParam();
    TranslationTargets::setCurrent(QString::fromUtf8(c.target));
    if (c.answer) {
        ASSERT_TRUE(KeyVault::write(QStringLiteral("sk-test")));
        server.enqueue(ChatServer::chat(QString::fromUtf8(*c.answer)));
    }
    read(page({"The house is big.", "Good morning."}));
    EXPECT_EQ(words(), QStringLiteral("The house is big.\nGood morning."));
    EXPECT_EQ(state().translation, std::nullopt);
    EXPECT_FALSE(state().inPlaceImage.has_value());
    // A single item is the words by themselves; a translation would stand there as a second one.
    // With nothing translated, the bar must not offer its second exit either.
    EXPECT_EQ(ResultCard::items(*surface).size(), 1);
    EXPECT_FALSE(CaptureBar::secondExit(*surface).has_value());
    EXPECT_EQ(state().refusal, c.refusal);
    EXPECT_EQ(state().translateNote, c.note);
    // The bar's line comes from the refusal in one case and from the note in the other, so this
    // checks that either is shown when the other is absent.
    EXPECT_EQ(CaptureBar::lineText(*surface), QString::fromUtf8(c.line));
}

// The first case is turned away before any translation, since no pair leads from English to
// Japanese here, and so has a refusal and no note. In the second the server answers but repeats
// each block, which counts both as left behind: a note and no refusal.
const UntranslatedCase untranslatedCases[] = {
    {.name = "a_pair_without_a_translator_here",
     .target = "ja",
     .refusal = Refusal::unsupported,
     .line = "This computer cannot translate between those two languages"},
    {.name = "every_answer_the_words_themselves",
     .target = "zh-Hans",
     .answer = "1\tThe house is big.\n2\tGood morning.",
     .note = QStringLiteral("2 areas could not be translated"),
     .line = "2 areas could not be translated"},
};

INSTANTIATE_TEST_SUITE_P(InPlace, InPlaceUntranslated, ::testing::ValuesIn(untranslatedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InPlace, the_translator_installed_here_paints_its_answers) {
    TranslationTargets::setCurrent(QStringLiteral("es"));
    read(page({"The house is big.", "Good morning."}));
    ASSERT_TRUE(state().inPlaceImage.has_value());
    // The painted picture keeps the size of the cut: 900 wide, and 2 × 140 = 280 high for two
    // paragraphs.
    EXPECT_EQ(state().inPlaceImage->size(), QSize(900, 280));
    // The first sentence alone is compared, so the test does not hang on how the installed
    // translator words the second.
    EXPECT_TRUE(words().startsWith(QStringLiteral("La casa es grande."))) << words().toStdString();
}

TEST_F(InPlace, a_picture_without_words_reads_nothing) {
    QImage blank(300, 100, QImage::Format_RGB32);
    blank.fill(Qt::white);
    read(blank);
    EXPECT_TRUE(state().reading && std::holds_alternative<CaptureState::Nothing>(*state().reading));
    EXPECT_FALSE(state().inPlaceImage.has_value());
    // No cut at all must end as a blank one does. The reading was set back to under way before
    // this call, so the check cannot pass on the result left by the first.
    read(std::nullopt);
    EXPECT_TRUE(state().reading && std::holds_alternative<CaptureState::Nothing>(*state().reading));
}

} // namespace
} // namespace quillane
