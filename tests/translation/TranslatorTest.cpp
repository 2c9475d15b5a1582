// The translator installed here: real Apertium with Debian's English–Spanish pair.
#include "PrintQt.h"
#include "Await.h"
#include "platform/Apertium.h"
#include "translation/Translator.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quillane {
namespace {

using Result = Translator::Result<QString>;
using Lines = Translator::Result<QStringList>;
using Tag = std::optional<LanguageTag>;

// Returns an optional, so a test can pass a language or std::nullopt for the source in the same
// place.
Tag tag(const char* identifier) {
    return LanguageTag(QString::fromUtf8(identifier));
}

// A program called "apertium" first on the PATH that notes each run in a file, then does what
// the script says (by default, runs the real translator).
class WrappedTranslator {
public:
    // The default body calls the real program by its full path. By name, the script would find
    // itself first on the PATH and run itself over and over.
    explicit WrappedTranslator(const QByteArray& body = "exec /usr/bin/apertium \"$@\"\n")
        : path_(qgetenv("PATH")) {
        const QString script = dir_.filePath(QStringLiteral("apertium"));
        QFile file(script);
        file.open(QIODevice::WriteOnly);
        // The run is noted before the body starts, because a body that uses exec or hangs would
        // not come back to do it.
        file.write("#!/bin/sh\necho run >> '" + runs().toUtf8() + "'\n" + body);
        // Closed before anything runs it: that writes out what is buffered, and Linux refuses to
        // execute a file still open for writing.
        file.close();
        // A lookup on the PATH passes over files that may not be executed, so without this the
        // real program would be found instead.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Put in front of the old PATH, not in its place, since the script needs sleep and the
        // other programs there.
        qputenv("PATH", dir_.path().toUtf8() + ':' + path_);
    }
    // The members are destroyed after this body, so the PATH is back to its old value before the
    // directory is removed.
    ~WrappedTranslator() { qputenv("PATH", path_); }
    QString runs() const { return dir_.filePath(QStringLiteral("runs")); }
    // The file is made by the script's first run, so its absence means that the program was not
    // started through the PATH.
    bool ran() const { return QFile::exists(runs()); }

private:
    QTemporaryDir dir_;
    QByteArray path_;
};

class TranslatorTest : public ::testing::Test {
protected:
    // Fails rather than skips where the program or the pair is missing, so a machine without them
    // cannot pass unnoticed.
    void SetUp() override {
        if (!Translator::isAvailable() || !Apertium::modes().contains(QStringLiteral("eng-spa")))
            FAIL() << "Apertium and its eng-spa pair are not installed (Debian packages apertium, "
                      "apertium-eng-spa)";
    }
    static Result translate(const QString& text, const Tag& source, const char* target) {
        return *test::await<Result>([&](QObject* context, auto done) {
            Translator::shared().translate(text, source, LanguageTag(target), context, done);
        });
    }
    static Lines translateBlocks(const QStringList& lines, const Tag& source, const char* target) {
        return *test::await<Lines>([&](QObject* context, auto done) {
            Translator::shared().translateBlocks(lines, source, LanguageTag(target), context, done);
        });
    }
};

// The tags have two letters and the modes three, and a region as in "en-GB" makes no difference to
// the mode. Status has to agree with the mode in every case: installed where there is one,
// unsupported where there is none.
TEST_F(TranslatorTest, pairs_are_the_installed_modes) {
    struct Case {
        const char* source;
        const char* target;
        std::optional<QString> mode;
    } cases[] = {
        {"en", "es", QStringLiteral("eng-spa")}, {"es", "en", QStringLiteral("spa-eng")},
        {"en-GB", "es", QStringLiteral("eng-spa")}, {"en", "zh-Hans", std::nullopt},
        {"zh-Hans", "en", std::nullopt},         {"en", "fr", std::nullopt},
        {"ja", "ko", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Translator::modeFor(LanguageTag(c.source), LanguageTag(c.target)), c.mode)
            << c.source << " → " << c.target;
        EXPECT_EQ(Translator::status(tag(c.source), LanguageTag(c.target)),
                  c.mode ? Translator::Status::installed : Translator::Status::unsupported);
    }
    // Without a source there is no pair to look up, so status says unsupported, although
    // translate() can work the source out from the text itself.
    EXPECT_EQ(Translator::status(std::nullopt, LanguageTag("es")), Translator::Status::unsupported);
}

TEST_F(TranslatorTest, translates_a_text_with_and_without_a_source) {
    const Result told = translate(QStringLiteral("Hello world"), tag("en"), "es");
    ASSERT_TRUE(std::holds_alternative<QString>(told));
    EXPECT_EQ(std::get<QString>(told), QStringLiteral("Hola Mundo"));
    // No source is given, so it has to be found from the words. Looking for "gato" alone leaves
    // the rest of the wording to the installed dictionaries.
    const Result guessed = translate(QStringLiteral("The cat is on the table."), std::nullopt, "es");
    ASSERT_TRUE(std::holds_alternative<QString>(guessed));
    EXPECT_TRUE(std::get<QString>(guessed).contains(QStringLiteral("gato")));
}

TEST_F(TranslatorTest, refuses_a_pair_it_lacks_before_anything_runs) {
    // Would pass a run on to the real translator but leaves a note of it, so the check at the end
    // can show that both refusals came before any run.
    WrappedTranslator wrapped;
    const Result result = translate(QStringLiteral("Hello world"), tag("en"), "zh-Hans");
    ASSERT_TRUE(std::holds_alternative<Translator::Error>(result));
    EXPECT_EQ(std::get<Translator::Error>(result).refusal, TranslationRefusal::unsupportedPair);
    const Lines blocks = translateBlocks({"Hello world"}, std::nullopt, "zh-Hans");
    ASSERT_TRUE(std::holds_alternative<Translator::Error>(blocks));
    EXPECT_EQ(std::get<Translator::Error>(blocks).refusal, TranslationRefusal::unsupportedPair);
    EXPECT_FALSE(wrapped.ran());
}

TEST_F(TranslatorTest, words_in_the_target_or_of_no_known_language_are_not_sent) {
    WrappedTranslator wrapped;
    const Result same = translate(QStringLiteral("Hola"), tag("es"), "es");
    ASSERT_TRUE(std::holds_alternative<Translator::Error>(same));
    EXPECT_EQ(std::get<Translator::Error>(same).refusal, TranslationRefusal::alreadyInThisLanguage);
    // Digits belong to no language, so no source can be found. That is an error without a refusal,
    // unlike the text already in the target language, which names its reason.
    const Result unknown = translate(QStringLiteral("729 1240"), std::nullopt, "es");
    ASSERT_TRUE(std::holds_alternative<Translator::Error>(unknown));
    EXPECT_EQ(std::get<Translator::Error>(unknown).refusal, std::nullopt);
    EXPECT_FALSE(wrapped.ran());
}

TEST_F(TranslatorTest, answers_one_line_per_block_even_for_blocks_of_several_lines) {
    // The first block has a newline inside and the third is empty. If lines were simply counted
    // off, either would shift the answers after it.
    const Lines result = translateBlocks(
        {"Good morning.\nThe cat is on the table.", "Thank you", "", "The house is big."}, tag("en"),
        "es");
    ASSERT_TRUE(std::holds_alternative<QStringList>(result));
    const QStringList answers = std::get<QStringList>(result);
    ASSERT_EQ(answers.size(), 4) << answers.join(u'|').toStdString();
    // Both halves are looked for in the first answer, "Buen" from its first line and "gato" from
    // its second: the two lines come back joined in one block.
    EXPECT_TRUE(answers[0].contains(QStringLiteral("gato"))) << answers[0].toStdString();
    EXPECT_TRUE(answers[0].startsWith(QStringLiteral("Buen"))) << answers[0].toStdString();
    EXPECT_TRUE(answers[1].contains(QStringLiteral("Gracias"))) << answers[1].toStdString();
    EXPECT_EQ(answers[2], QString());
    EXPECT_TRUE(answers[3].contains(QStringLiteral("casa"))) << answers[3].toStdString();
    EXPECT_EQ(std::get<QStringList>(translateBlocks({}, tag("en"), "es")), QStringList());
}

TEST_F(TranslatorTest, a_run_that_hangs_is_stopped_and_fails) {
    // With exec, sleep takes the shell's place, so stopping the started process stops the sleep
    // too. Without it, the sleep could live on as a child of the shell.
    WrappedTranslator wrapped("exec sleep 60\n");
    const int before = Apertium::timeLimitMs;
    // Static and shared by every run, so it is put back right after the call, before an ASSERT can
    // leave the test early.
    Apertium::timeLimitMs = 300;
    const Result result = translate(QStringLiteral("Hello world"), tag("en"), "es");
    Apertium::timeLimitMs = before;
    ASSERT_TRUE(std::holds_alternative<Translator::Error>(result));
    // A run that was stopped is a plain error. A refusal would mean that the pair or the text had
    // been turned down beforehand, and the note left by the script shows that it did start.
    EXPECT_EQ(std::get<Translator::Error>(result).refusal, std::nullopt);
    EXPECT_TRUE(wrapped.ran());
}

TEST_F(TranslatorTest, a_session_comes_at_once_and_names_what_cannot_be_prepared) {
    Translator& translator = Translator::shared();
    // No await here: the session is returned directly, with its mode already looked up. Preparing
    // it gives back nothing when all is well and a text when it cannot be done.
    const Translator::Session ready = translator.session(tag("en"), tag("es"));
    EXPECT_EQ(ready.mode, QStringLiteral("eng-spa"));
    EXPECT_EQ(translator.prepareTranslation(ready), std::nullopt);
    const Translator::Session missing = translator.session(tag("en"), tag("zh-Hans"));
    EXPECT_EQ(missing.mode, std::nullopt);
    // An absent text becomes an empty string and fails the check, where reading it directly would
    // be undefined.
    EXPECT_TRUE(translator.prepareTranslation(missing).value_or(QString()).contains(
        QStringLiteral("en → zh")));
}

// A plain TEST without the fixture, whose SetUp fails unless Apertium is installed; this one needs
// no translator at all.
TEST(TranslatorAbsent, without_the_program_there_is_no_translator) {
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toUtf8());
    // EXPECT and not ASSERT: the test has to go on to the next line and restore the PATH even if
    // this fails, or later tests would find no programs.
    EXPECT_FALSE(Translator::isAvailable());
    qputenv("PATH", path);
}

} // namespace
} // namespace quillane
