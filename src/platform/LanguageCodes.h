#pragma once

#include <QString>

namespace quillane {

// ISO 639 codes of a language (through ICU).
class LanguageCodes {
public:
    // The three-letter code of a language code ("en" → "eng", "es" → "spa"); empty when ICU
    // knows none.
    static QString threeLetter(const QString& languageCode);
};

} // namespace quillane
