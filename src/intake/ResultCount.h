#pragma once

#include <QString>

namespace quillane {

// The count shown beside a recognised text: "12 words", or "35 characters" for text written
// without spaces between words (Chinese, Japanese, Thai …) and for text with no words.
class ResultCount {
public:
    // Empty for a text of white space only. Only the unit is translated.
    static QString label(const QString& text);
    // Pieces between white space that hold a letter, mark or digit.
    static int words(const QString& text);
    // At least one letter (Unicode L or M), and at least a fifth of the letters in the
    // scripts written without spaces between words.
    static bool unspaced(const QString& text);

private:
    static bool isLetter(char32_t c);
    static bool isAlphanumeric(char32_t c);
    static bool isInUnspacedScript(char32_t c);
};

} // namespace quillane
