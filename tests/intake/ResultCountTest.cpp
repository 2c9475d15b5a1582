/*
 * Checks the label that tells how long a text is, and the two answers behind it: how many words it
 * has, and whether enough of its letters come from scripts written without spaces to count
 * characters instead. The language of the label is shared by the whole process, so each test that
 * reads a label sets it first.
 */
#include "intake/ResultCount.h"
#include "core/Localization.h"
#include "platform/Defaults.h"
#include "support/PictureFixtures.h"

#include <gtest/gtest.h>

using namespace quillane;

TEST(ResultCount, LabelsCountWordsOrCharacters) {
    Localization::setLanguage(Localization::Language::english);
    // A text without words falls back to characters, and so does one where at least a fifth of the
    // letters are unspaced: "日abcd" has 1 of 5 and gives 5 characters, "日abcde" has 1 of 6 and
    // gives 1 word. Once characters are counted, inner spaces count too, hence 8 for "日本語 text".
    const struct {
        const char* name;
        const char* text;
        const char* label;
    } cases[] = {
        {"white space only", "   ", ""},
        {"nothing", "", ""},
        {"two words, a comma and an exclamation mark", "Hello, world!", "2 words"},
        {"four Chinese ideographs", "你好世界", "4 characters"},
        {"no letters and no word: the characters, the space among them", "— …", "3 characters"},
        {"three unspaced letters of seven (0.43)", "日本語 text", "8 characters"},
        {"one unspaced letter of five: exactly a fifth", "日abcd", "5 characters"},
        {"one unspaced letter of six: under a fifth", "日abcde", "1 words"},
        {"trimmed before counting", "\n  one two three \t\n", "3 words"},
        {"digits make a word", "42 17", "2 words"},
        {"punctuation alone is no word", "hello ... !!", "1 words"},
        {"a combining mark is a letter", "e\u0301 x", "2 words"},
        {"a flag is one character", "🇫🇷", "1 characters"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResultCount::label(QString::fromUtf8(c.text)), QString::fromUtf8(c.label))
            << c.name;
}

TEST(ResultCount, OnlyTheUnitIsTranslated) {
    Localization::setLanguage(Localization::Language::zhHans);
    EXPECT_EQ(ResultCount::label(QStringLiteral("two words")), QStringLiteral("2 个词"));
    EXPECT_EQ(ResultCount::label(QStringLiteral("你好世界")), QStringLiteral("4 个字符"));
    // The language outlives this test, so English is put back; the same text as above then shows
    // that the label follows the switch at once.
    Localization::setLanguage(Localization::Language::english);
    EXPECT_EQ(ResultCount::label(QStringLiteral("你好世界")), QStringLiteral("4 characters"));
}

TEST(ResultCount, WordsAndUnspacedText) {
    const struct {
        const char* text;
        int words;
        bool unspaced;
    } cases[] = {
        {"", 0, false},
        {"— …", 0, false},
        {"one\ttwo\nthree\u3000four", 4, false}, // an ideographic space splits too
        {"ab 日", 2, true},                      // 1 of 3
        {"日本語 text", 2, true},
        {"한국어 텍스트", 2, true}, // Hangul syllables count as unspaced
        {"12345", 1, false},        // digits are no letters
        {"สวัสดี ครับ", 2, true},      // Thai, its vowel marks among the letters
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResultCount::words(QString::fromUtf8(c.text)), c.words) << c.text;
        EXPECT_EQ(ResultCount::unspaced(QString::fromUtf8(c.text)), c.unspaced) << c.text;
    }
}
