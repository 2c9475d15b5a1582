/*
 * Names the language of a text by counting characters in Unicode ranges, and asks the recognizer
 * only when those counts settle nothing. The same ranges sort letters into writings, and comparing
 * the writings of source, answer and target shows whether an answer was really translated. Text is
 * walked as UCS-4, so a surrogate pair counts as one character. The order of the tests in guess
 * matters, since Japanese shares its Han characters with Chinese.
 */
#include "translation/SourceLanguage.h"

#include "platform/Graphemes.h"
#include "platform/LanguageRecognizer.h"
#include "platform/ScriptTransform.h"

#include <QChar>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <array>

namespace quillane {

namespace {

// Covers the hiragana and katakana blocks with their signs, such as the long vowel mark 0x30FC.
// Half-width katakana lie outside.
bool isKana(char32_t c) {
    return c >= 0x3040 && c <= 0x30FF;
}
bool isHangul(char32_t c) {
    return c >= 0xAC00 && c <= 0xD7A3;
}
bool isHan(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF);
}
// The range from 0xC0 also holds × and ÷, which are no letters, so callers ask isLetter first.
bool isLatin(char32_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= 0xC0 && c <= 0x24F) ||
           (c >= 0x1E00 && c <= 0x1EFF);
}

const ScriptTransform& foldedToSimplified() {
    static const ScriptTransform transform(QStringLiteral("Traditional-Simplified"));
    return transform;
}

// How many characters must be there before a share of them decides the language.
constexpr qsizetype shortText = 13;
constexpr double decidingShare = 0.2;
constexpr double recognizerFloor = 0.4;

// Below 13 characters a single match is enough; from there on a fifth is needed. With 12
// characters 1 Hangul syllable decides, with 20 it takes 4.
bool decides(qsizetype scalars, qsizetype count) {
    return scalars > 0 && (count < shortText || double(scalars) / double(count) >= decidingShare);
}

} // namespace

bool SourceLanguage::isLetter(char32_t scalar) {
    return QChar::isLetter(scalar) || QChar::isMark(scalar);
}

SourceLanguage::Writing SourceLanguage::writingOfLetter(char32_t c) {
    if (isHan(c))
        return Writing::han;
    if (isKana(c))
        return Writing::kana;
    if (isHangul(c))
        return Writing::hangul;
    if (isLatin(c))
        return Writing::latin;
    return Writing::other;
}

std::optional<LanguageTag> SourceLanguage::guess(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const qsizetype count = Graphemes::count(trimmed);
    qsizetype kana = 0, hangul = 0, han = 0;
    for (char32_t c : trimmed.toUcs4()) {
        kana += isKana(c);
        hangul += isHangul(c);
        han += isHan(c);
    }
    // One kana is enough at any length. This has to come before the Han test, or Japanese with
    // many Han characters would be told as Chinese.
    if (kana > 0)
        return LanguageTag(QStringLiteral("ja"));
    if (decides(hangul, count))
        return LanguageTag(QStringLiteral("ko"));
    if (decides(han, count))
        return LanguageTag(mostlySimplified(trimmed) ? QStringLiteral("zh-Hans")
                                                     : QStringLiteral("zh-Hant"));
    const auto [language, score] = recognise(trimmed);
    // The score already holds the English bonus, so English passes with a probability of 0.3 (0.45
    // in all) where another language needs 0.4 by itself.
    if (language && score >= recognizerFloor)
        return language;
    // Last resort for short labels the recognizer is unsure of; longer text stays without a
    // language.
    if (han == 0 && count < shortText && isMostlyLatin(trimmed))
        return LanguageTag(QStringLiteral("en"));
    return std::nullopt;
}

std::pair<std::optional<LanguageTag>, double> SourceLanguage::recognise(const QString& text) {
    return best(LanguageRecognizer::hypotheses(text, 5));
}

std::pair<std::optional<LanguageTag>, double>
SourceLanguage::best(const QList<LanguageRecognizer::Hypothesis>& hypotheses) {
    // Stays in place when the list is empty or no score is above zero, and then means no language,
    // just as when the recognizer itself answers it.
    QString best = QStringLiteral("und");
    double bestScore = 0;
    for (const LanguageRecognizer::Hypothesis& hypothesis : hypotheses) {
        const double score =
            hypothesis.probability + (hypothesis.identifier == QStringLiteral("en") ? 0.15 : 0);
        // Strictly greater, so the earlier hypothesis wins a tie. With fr at 0.5 and en at 0.4,
        // English wins with 0.55.
        if (score > bestScore) {
            best = hypothesis.identifier;
            bestScore = score;
        }
    }
    if (best == QStringLiteral("und"))
        return {std::nullopt, 0};
    return {LanguageTag(best), bestScore};
}

bool SourceLanguage::isMostlyLatin(const QString& text) {
    bool sawLetter = false;
    for (char32_t c : text.toUcs4()) {
        if (!isLetter(c))
            continue;
        // One letter of another script is enough to refuse. A separate combining accent counts as
        // a letter but not as Latin, so it refuses too; digits and punctuation are skipped.
        if (!isLatin(c))
            return false;
        sawLetter = true;
    }
    return sawLetter;
}

// Folds the text to Simplified and counts how many Han characters that changes: few changes mean
// it was Simplified already. With 20 Han characters, 2 changed give 0.1 and true, 3 give 0.15 and
// false. Without Han characters, or when the transform fails, the answer is true.
bool SourceLanguage::mostlySimplified(const QString& text) {
    const std::optional<QString> simplified = foldedToSimplified().apply(text);
    if (!simplified)
        return true;
    // The two texts walked character by character in step, without copying the characters.
    QTextBoundaryFinder before(QTextBoundaryFinder::Grapheme, text);
    QTextBoundaryFinder after(QTextBoundaryFinder::Grapheme, *simplified);
    qsizetype han = 0, changed = 0;
    qsizetype from = 0, to = 0;
    for (;;) {
        // Both finders must advance once per turn, or characters at different places would be
        // compared. Each gives -1 past its end.
        const qsizetype end = before.toNextBoundary(), otherEnd = after.toNextBoundary();
        if (end < 0 || otherEnd < 0) {
            // A different number of characters: the transform did more than swap forms.
            if ((end < 0) != (otherEnd < 0))
                return true;
            break;
        }
        const QStringView character = QStringView(text).mid(from, end - from);
        const char32_t first = character.size() > 1 && character[0].isHighSurrogate()
                                   ? QChar::surrogateToUcs4(character[0], character[1])
                                   : character[0].unicode();
        if (isHan(first)) {
            ++han;
            // The whole grapheme is compared, not just its first code point, and the comparison
            // adds 0 or 1.
            changed += character != QStringView(*simplified).mid(to, otherEnd - to);
        }
        from = end;
        to = otherEnd;
    }
    return han == 0 || double(changed) / double(han) < 0.15;
}

bool SourceLanguage::same(const std::optional<LanguageTag>& a,
                          const std::optional<LanguageTag>& b) {
    // An unknown language is the same as nothing, not even as another unknown one.
    if (!a || !b)
        return false;
    const std::optional<QString> codeA = a->languageCode(), codeB = b->languageCode();
    if (!codeA || !codeB || *codeA != *codeB)
        return false;
    const std::optional<QString> scriptA = a->script(), scriptB = b->script();
    // A missing script matches either script, so a bare zh equals both zh-Hans and zh-Hant.
    if (!scriptA || !scriptB)
        return true;
    return *scriptA == *scriptB;
}

SourceLanguage::Writing SourceLanguage::writingOf(const QString& text) {
    std::array<qsizetype, 5> counts{};
    bool sawLetter = false;
    for (char32_t c : text.toUcs4()) {
        if (!isLetter(c))
            continue;
        sawLetter = true;
        // The enumerator is the index, so the array needs one place for each value of Writing; a
        // new value means a larger array.
        ++counts[size_t(writingOfLetter(c))];
    }
    if (!sawLetter)
        return Writing::other;
    size_t best = 0;
    // A tie goes to the writing declared first: 3 Han and 3 kana letters give han.
    for (size_t i = 1; i < counts.size(); ++i)
        if (counts[i] > counts[best])
            best = i;
    return Writing(best);
}

SourceLanguage::Writing SourceLanguage::writingOf(const std::optional<LanguageTag>& language) {
    const std::optional<QString> code = language ? language->languageCode() : std::nullopt;
    if (!code || code->isEmpty())
        return Writing::other;
    if (*code == QStringLiteral("zh"))
        return Writing::han;
    if (*code == QStringLiteral("ja"))
        return Writing::kana;
    if (*code == QStringLiteral("ko"))
        return Writing::hangul;
    // Each code other than zh, ja and ko lands here, even ru, whose letters writingOfLetter puts
    // under other.
    return Writing::latin;
}

bool SourceLanguage::appears(const QString& text, Writing writing) {
    for (char32_t c : text.toUcs4())
        if (isLetter(c) && writingOfLetter(c) == writing)
            return true;
    return false;
}

bool SourceLanguage::untouched(const QString& answer, const QString& source,
                               const std::optional<LanguageTag>& target) {
    const Writing wa = writingOf(answer), ws = writingOf(source), wt = writingOf(target);
    if (wa != ws || wt == ws)
        return false;
    // A single letter of the target's writing counts as translation, so a Chinese answer made
    // mostly of Latin product names is not taken for an untouched one.
    if (wt != Writing::other && appears(answer, wt))
        return false;
    // Japanese and Chinese share Han characters, so the writing alone cannot tell an untouched
    // answer between these two.
    if ((ws == Writing::kana && wt == Writing::han) || (ws == Writing::han && wt == Writing::kana))
        return false;
    return true;
}

} // namespace quillane
