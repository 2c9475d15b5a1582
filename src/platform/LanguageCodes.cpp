/*
 * Has ICU parse the code as a locale, so a region after the language, as in "en_US", does not
 * change the answer.
 */
#include "platform/LanguageCodes.h"

#include <unicode/locid.h>

namespace quillane {

QString LanguageCodes::threeLetter(const QString& languageCode) {
    const icu::Locale locale(languageCode.toLatin1().constData());
    return QString::fromLatin1(locale.getISO3Language());
}

} // namespace quillane
