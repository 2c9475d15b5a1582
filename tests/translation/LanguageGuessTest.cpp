// The language guess, sameness, writings, the untouched test, script conversion and the
// language names and identifiers, as tables of cases.
#include "PrintQt.h"
#include "translation/LanguageTag.h"
#include "translation/ScriptConversion.h"
#include "translation/SourceLanguage.h"
#include "translation/TranslationAPI.h"

#include <gtest/gtest.h>

namespace quillane {
namespace {

using Tag = std::optional<LanguageTag>;

// An optional rather than a plain tag, so that a table row can hold std::nullopt in the same
// column and the value passes straight to functions that take a language which may be missing.
Tag tag(const char* identifier) {
    return LanguageTag(QString::fromUtf8(identifier));
}

// A missing language becomes the text "nil", so one string comparison catches both a wrong
// language and an unexpected absence, and the failure message can print either.
QString minimal(const Tag& language) {
    return language ? language->minimalIdentifier() : QStringLiteral("nil");
}

// The name is there for the failure message: the rows run in one loop, and the text alone would
// not tell which rule broke.
struct GuessCase {
    const char* name;
    const char* text;
    const char* wanted; // minimal identifier, or "nil"
};

// The rows fix an order of precedence. A single character of the kana range decides for Japanese
// even among Latin words, and Han beside a few Latin letters gives Chinese, as in "OK 确定". For the
// script one character is enough: 說明尾巴 differs from 说明尾巴 in its first character and becomes
// zh-Hant. Text without letters, such as plain numbers, has no language.
TEST(LanguageGuess, answers_by_script_first_then_by_the_recognizer) {
    const GuessCase cases[] = {
        {"empty", "", "nil"},
        {"blank", "  \n\t ", "nil"},
        {"one kana scalar wins", "Version 2 ・ ready", "ja"},
        {"prolonged sound mark is kana", "ラー", "ja"},
        {"short hangul", "안녕하세요", "ko"},
        {"four unchanged han", "说明尾巴", "zh"},
        {"one of four han changes", "說明尾巴", "zh-Hant"},
        {"simplified sentence", "这是一段被识别出来的中文，用来检查语言判断。", "zh"},
        {"traditional sentence", "這是一段被識別出來的中文，用來檢查語言判斷。", "zh-Hant"},
        {"english sentence", "The quick brown fox jumps over the lazy dog.", "en"},
        {"japanese sentence", "これは画面から読み取った日本語の文章です。", "ja"},
        {"version and han", "v1.2.3版", "zh"},
        {"button caption", "OK 确定", "zh"},
        {"product name", "SnapLine", "en"},
        {"short latin", "apple", "en"},
        {"digits only", "729 1240 38.5", "nil"},
        {"french sentence", "Je voudrais une tasse de café avec du lait, s'il vous plaît.", "fr"},
    };
    for (const GuessCase& c : cases)
        EXPECT_EQ(minimal(SourceLanguage::guess(QString::fromUtf8(c.text))), QString::fromUtf8(c.wanted))
            << c.name;
}

// The wanted answers are stated as what they must not be, so the test does not depend on which
// language the recognizer finds in mixed text.
TEST(LanguageGuess, rare_hangul_and_han_in_long_text_are_left_to_the_recognizer) {
    // One hangul syllable stands against 44 Latin letters. Kana in the same place would decide the
    // guess, so hangul needs a rule of its own that weighs its share of the text.
    const Tag english = SourceLanguage::guess(
        QStringLiteral("This is a fairly long English sentence with 한 inside it."));
    EXPECT_NE(minimal(english), QStringLiteral("ko"));
    // Compare "v1.2.3版" above, where one Han character against one Latin letter does give zh.
    const Tag withHan = SourceLanguage::guess(
        QStringLiteral("This is a fairly long English sentence with 中 inside it."));
    EXPECT_NE(minimal(withHan), QStringLiteral("zh"));
    // A short Cyrillic word is never English by the Latin rule.
    EXPECT_NE(minimal(SourceLanguage::guess(QStringLiteral("Дом"))), QStringLiteral("en"));
}

// English gets 0.15 added to its probability before the hypotheses are compared. With French at
// 0.5 and English at 0.4, English counts 0.55 and wins; other languages keep their figure.
TEST(LanguageGuess, the_recognizer_favours_english_by_a_fixed_margin) {
    using H = LanguageRecognizer::Hypothesis;
    struct Case {
        const char* name;
        QList<H> hypotheses;
        const char* wanted;
        double score;
    } cases[] = {
        {"english 0.3 counts 0.45", {{"en", 0.3}}, "en", 0.45},
        {"french 0.39 stays 0.39", {{"fr", 0.39}}, "fr", 0.39},
        {"english beats a close french", {{"fr", 0.5}, {"en", 0.4}}, "en", 0.55},
        {"no hypothesis", {}, "nil", 0},
        {"all zero stays undetermined", {{"fr", 0.0}}, "nil", 0},
    };
    for (const Case& c : cases) {
        // The score returned is the one with the margin in it, not the recognizer's raw
        // probability.
        const auto [language, score] = SourceLanguage::best(c.hypotheses);
        EXPECT_EQ(minimal(language), QString::fromUtf8(c.wanted)) << c.name;
        // Compared with a tolerance, because sums such as 0.3 + 0.15 are not exact in binary
        // floating point.
        EXPECT_NEAR(score, c.score, 1e-9) << c.name;
    }
    // If the margin reached French too, 0.39 would become 0.54 and pass 0.4.
    EXPECT_LT(SourceLanguage::best({{"fr", 0.39}}).second, 0.4);
}

// The recognizer spells the script out as zh-Hans, while the guesses above are compared in minimal
// form, where the same language reads zh.
TEST(LanguageGuess, the_recognizer_reads_chinese_as_simplified) {
    const QList<LanguageRecognizer::Hypothesis> found = LanguageRecognizer::hypotheses(
        QStringLiteral("我们今天下午去图书馆看书，然后一起吃晚饭，好不好？"), 5);
    // Must stop the test on failure: first() on an empty list is undefined.
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(found.first().identifier, QStringLiteral("zh-Hans"));
    EXPECT_GT(found.first().probability, 0.4);
    EXPECT_LE(found.first().probability, 1.0);
}

// The script counts only when both tags name one, and the region does not count. So zh is the same
// as zh-Hans and as zh-Hant, though these two differ from each other. The relation is therefore
// not transitive and cannot be used to group languages. A missing language does not match a
// present one.
TEST(LanguageSameness, compares_codes_and_scripts_when_both_name_one) {
    struct Case {
        Tag a, b;
        bool same;
    } cases[] = {
        {tag("zh-Hans"), tag("zh-Hans-CN"), true},
        {tag("zh-Hans"), tag("zh-Hant"), false},
        {tag("zh"), tag("zh-Hant"), true},
        {tag("zh"), tag("zh-Hans"), true},
        {tag("en"), tag("en-GB"), true},
        {tag("en"), tag("fr"), false},
        {std::nullopt, tag("en"), false},
        {tag("en"), std::nullopt, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SourceLanguage::same(c.a, c.b), c.same) << minimal(c.a).toStdString() << " / "
                                                          << minimal(c.b).toStdString();
}

TEST(LanguageWritings, count_letters_only) {
    using W = SourceLanguage::Writing;
    // Five Latin letters outweigh two Han characters; the space between counts for neither.
    EXPECT_EQ(SourceLanguage::writingOf(QStringLiteral("Hello 中文")), W::latin);
    EXPECT_EQ(SourceLanguage::writingOf(QStringLiteral("12, 34. !?")), W::other);
    // Cyrillic letters are letters, yet they share the answer "other" with text that has none.
    EXPECT_EQ(SourceLanguage::writingOf(QStringLiteral("Привет")), W::other);
    EXPECT_EQ(SourceLanguage::writingOf(tag("zh-Hant")), W::han);
    // A tag is judged by the writing that marks its language: ja gives kana, though Japanese text
    // also uses Han.
    EXPECT_EQ(SourceLanguage::writingOf(tag("ja")), W::kana);
    EXPECT_EQ(SourceLanguage::writingOf(tag("ko")), W::hangul);
    EXPECT_EQ(SourceLanguage::writingOf(tag("fr")), W::latin);
    EXPECT_EQ(SourceLanguage::writingOf(std::nullopt), W::other);
    // The katakana middle dot is in the kana range but is no letter.
    EXPECT_FALSE(SourceLanguage::appears(QStringLiteral("a・b"), W::kana));
}

// An answer is untouched when it still stands in the source's writing and the target calls for
// another; equality is not needed, as 设置好 for 设置 shows. Han kept for a zh-Hant or Japanese target
// is acceptable, and so is kana for a Chinese one, while hangul for a Chinese target is not.
// Product names must not tip the result: the QuickPad answer has 27 Latin letters against 10 Han
// characters and still counts as translated. Without a target, repeated words are untouched but
// repeated digits are not.
TEST(LanguageUntouched, judges_the_answer_by_writings) {
    struct Case {
        const char* answer;
        const char* source;
        Tag target;
        bool untouched;
    } cases[] = {
        {"设置好", "设置", tag("en"), true},
        {"Hello中文", "设置", tag("en"), false},
        {"设置好了", "设置好了。", tag("en"), true},
        {"Settings are done.", "设置好了。", tag("en"), false},
        {"设置好了。", "设置好了。", tag("zh-Hant"), false},
        {"설정 완료", "설정 완료。", tag("zh-Hans"), true},
        {"설정 완료", "设置完成", tag("ko"), false},
        {"这是 QuickPad 和 NoteKeeper 的新版本。请打开 LineBoard。",
         "This is the new version of QuickPad and NoteKeeper. Please open LineBoard.",
         tag("zh-Hans"), false},
        {"これは", "これは", tag("zh-Hans"), false},
        {"中文", "中文", tag("ja"), false},
        {"same words", "same words", std::nullopt, true},
        {"12 34", "12 34", std::nullopt, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SourceLanguage::untouched(QString::fromUtf8(c.answer), QString::fromUtf8(c.source),
                                            c.target),
                  c.untouched)
            << c.answer;
}

// A result needs a Chinese source that names its script and a target in the other script. Plain zh
// is refused because it does not say which script the text is in, and equal scripts leave nothing
// to convert. 面 can stay 面 in traditional writing too, so the 面条 row holds the conversion to the
// word 麵條.
TEST(ScriptConversionTest, converts_only_chinese_between_the_two_scripts) {
    struct Case {
        const char* text;
        Tag source;
        const char* target;
        const char* wanted; // nullptr: none
    } cases[] = {
        {"這裡有一隻鳥，麵條很好吃。", tag("zh-Hant"), "zh-Hans", "这里有一只鸟，面条很好吃。"},
        {"说明尾巴，面条。", tag("zh-Hans"), "zh-Hant", "說明尾巴，麵條。"},
        {"设置", tag("en"), "zh-Hant", nullptr},
        {"设置", tag("zh"), "zh-Hant", nullptr},
        {"设置", tag("zh-Hans"), "zh-Hans", nullptr},
        {"设置", tag("ja"), "zh-Hant", nullptr},
        {"设置", std::nullopt, "zh-Hant", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<QString> got = ScriptConversion::convert(
            QString::fromUtf8(c.text), c.source, LanguageTag(QString::fromUtf8(c.target)));
        // The null pointer has to be sorted out first: fromUtf8 would turn it into a null QString,
        // and an optional holding that is not equal to std::nullopt.
        if (c.wanted)
            EXPECT_EQ(got, QString::fromUtf8(c.wanted)) << c.text;
        else
            EXPECT_EQ(got, std::nullopt) << c.text;
    }
}

TEST(ScriptConversionTest, converts_lists_line_by_line) {
    const LanguageTag hant(QStringLiteral("zh-Hant"));
    // The result keeps the number and order of the entries, so callers can match lines by index.
    EXPECT_EQ(ScriptConversion::convert(QStringList{"说明", "尾巴"}, tag("zh-Hans"), hant),
              (QStringList{"說明", "尾巴"}));
    // An empty list gives no result rather than an empty list.
    EXPECT_EQ(ScriptConversion::convert(QStringList{}, tag("zh-Hans"), hant), std::nullopt);
    EXPECT_EQ(ScriptConversion::convert(QStringList{"说明"}, tag("en"), hant), std::nullopt);
    // The guess of a simplified sentence names a language the conversion takes.
    const Tag guessed = SourceLanguage::guess(QStringLiteral("这不是新增一句「说明尾巴」。"));
    // Although such a guess prints as zh in minimal form, its tag must carry the script itself,
    // since a plain zh source is refused above.
    ASSERT_TRUE(guessed);
    EXPECT_EQ(ScriptConversion::convert(QStringLiteral("说明尾巴。"), guessed, hant),
              QStringLiteral("說明尾巴。"));
}

// The minimal form drops what the likely defaults would restore. For zh-TW the script is kept and
// the region dropped, because Hant already implies TW; sr-Latn keeps its script because the
// default for Serbian is Cyrillic.
TEST(LanguageTagTest, minimal_identifiers_keep_the_script_before_the_region) {
    struct Case {
        const char* identifier;
        const char* minimal;
        const char* maximal;
    } cases[] = {
        {"zh-Hans-CN", "zh", "zh-Hans-CN"},
        {"zh-Hans", "zh", "zh-Hans-CN"},
        {"zh-Hant", "zh-Hant", "zh-Hant-TW"},
        {"zh-TW", "zh-Hant", "zh-Hant-TW"},
        {"en", "en", "en-Latn-US"},
        {"en-GB", "en-GB", "en-Latn-GB"},
        {"pt-BR", "pt", "pt-Latn-BR"},
        {"sr-Latn", "sr-Latn", "sr-Latn-RS"},
        {"ja", "ja", "ja-Jpan-JP"},
    };
    for (const Case& c : cases) {
        const LanguageTag language(QString::fromUtf8(c.identifier));
        EXPECT_EQ(language.minimalIdentifier(), QString::fromUtf8(c.minimal)) << c.identifier;
        EXPECT_EQ(language.maximalIdentifier(), QString::fromUtf8(c.maximal)) << c.identifier;
    }
    // Underscores and lower case are accepted on input and come out in the standard spelling.
    const LanguageTag chinese(QStringLiteral("zh_hans_cn"));
    EXPECT_EQ(chinese.languageCode(), QStringLiteral("zh"));
    EXPECT_EQ(chinese.script(), QStringLiteral("Hans"));
    // script() reports just what the identifier names. The likely Latn appears in
    // maximalIdentifier() alone.
    EXPECT_EQ(LanguageTag(QStringLiteral("en-US")).script(), std::nullopt);
}

// The region does not split a name: en-GB is English, and zh-TW takes the name of zh-Hant. Outside
// the table the minimal identifier is used in lower case, so sr-Latn reads sr-latn.
TEST(LanguageNames, come_from_the_table_else_the_minimal_identifier) {
    struct Case {
        const char* identifier;
        const char* name;
    } cases[] = {
        {"zh-Hans", "简体中文"}, {"zh-Hant", "繁體中文"}, {"zh-TW", "繁體中文"},
        {"zh", "中文"},          {"en-GB", "English"},   {"pt-BR", "Português"},
        {"sv", "sv"},            {"sr-Latn", "sr-latn"}, {"ko", "한국어"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranslationAPI::name(LanguageTag(QString::fromUtf8(c.identifier))),
                  QString::fromUtf8(c.name))
            << c.identifier;
}

} // namespace
} // namespace quillane
