#include "intake/ResultCount.h"

#include "core/Localization.h"
#include "platform/Graphemes.h"

#include <QChar>

namespace quillane {

namespace {

// The scripts written without spaces between words.
constexpr std::pair<char32_t, char32_t> unspacedRanges[] = {
    {0x0E00, 0x0EFF}, // Thai and Lao
    {0x1000, 0x109F}, // Myanmar
    {0x1100, 0x11FF}, // Hangul Jamo
    {0x1780, 0x17FF}, // Khmer
    {0x3040, 0x30FF}, // Hiragana and Katakana
    {0x3400, 0x4DBF}, // CJK Unified Ideographs Extension A
    {0x4E00, 0x9FFF}, // CJK Unified Ideographs
    {0xAC00, 0xD7A3}, // Hangul syllables
};

QString counted(qsizetype count, const char* unit) {
    return QString::number(count) + QLatin1Char(' ') + Localization::string(QLatin1String(unit));
}

} // namespace

QString ResultCount::label(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    if (!unspaced(trimmed))
        if (const int count = words(trimmed); count > 0)
            return counted(count, "words");
    return counted(Graphemes::count(trimmed), "characters");
}

int ResultCount::words(const QString& text) {
    int count = 0;
    bool pieceCounts = false; // the piece read so far holds a letter, mark or digit
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isSpace(c)) {
            count += pieceCounts ? 1 : 0;
            pieceCounts = false;
        } else {
            pieceCounts = pieceCounts || isAlphanumeric(c);
        }
    }
    return count + (pieceCounts ? 1 : 0);
}

bool ResultCount::unspaced(const QString& text) {
    qint64 letters = 0;
    qint64 unspacedLetters = 0;
    for (const char32_t c : text.toUcs4()) {
        if (!isLetter(c))
            continue;
        ++letters;
        unspacedLetters += isInUnspacedScript(c) ? 1 : 0;
    }
    // At least 0.2 of the letters, as whole numbers: unspaced / letters >= 1 / 5.
    return letters > 0 && unspacedLetters * 5 >= letters;
}

bool ResultCount::isLetter(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

bool ResultCount::isAlphanumeric(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return isLetter(c);
    }
}

bool ResultCount::isInUnspacedScript(char32_t c) {
    for (const auto& [first, last] : unspacedRanges)
        if (c >= first && c <= last)
            return true;
    return false;
}

} // namespace quillane
