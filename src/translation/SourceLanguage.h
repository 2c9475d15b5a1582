#pragma once

#include "platform/LanguageRecognizer.h"
#include "translation/LanguageTag.h"

#include <QString>
#include <optional>
#include <utility>

namespace quillane {

// The language of words read from the screen, told first by the scripts their characters
// belong to and only then by the recognizer; whether two languages are the same; and whether
// a translation answer was left in the source's writing. Stateless, any thread.
class SourceLanguage {
public:
    enum class Writing { han, kana, hangul, latin, other };

    static std::optional<LanguageTag> guess(const QString& text);
    static bool same(const std::optional<LanguageTag>& a, const std::optional<LanguageTag>& b);
    // Whether `answer` stayed in the writing of `source` although `target` is written otherwise.
    static bool untouched(const QString& answer, const QString& source,
                          const std::optional<LanguageTag>& target);

    // The writing most of the text's letters belong to (`other` with no letter).
    static Writing writingOf(const QString& text);
    static Writing writingOf(const std::optional<LanguageTag>& language);
    // Whether at least one letter of the text is of that writing.
    static bool appears(const QString& text, Writing writing);

    // The recognizer's best language and its score, English counting 0.15 more.
    static std::pair<std::optional<LanguageTag>, double> recognise(const QString& text);
    static std::pair<std::optional<LanguageTag>, double>
    best(const QList<LanguageRecognizer::Hypothesis>& hypotheses);
    static bool isMostlyLatin(const QString& text);
    static bool mostlySimplified(const QString& text);

private:
    static bool isLetter(char32_t scalar);
    static Writing writingOfLetter(char32_t scalar);
};

} // namespace quillane
