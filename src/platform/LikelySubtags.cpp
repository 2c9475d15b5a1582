/*
 * Reads a tag into an ICU locale and writes it back as a tag, with the likely subtags added in
 * between when asked. A failure travels as nullopt or an empty string: maximized() then falls back
 * to its input, while canonical() lets the empty string through.
 */
#include "platform/LikelySubtags.h"

#include <unicode/locid.h>

#include <optional>
#include <string>

namespace quillane {

namespace {

std::optional<icu::Locale> localeOf(const QString& tag) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(tag.toStdString(), status);
    if (U_FAILURE(status) || locale.isBogus())
        return std::nullopt;
    return locale;
}

QString tagOf(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const std::string tag = locale.toLanguageTag<std::string>(status);
    return U_FAILURE(status) ? QString() : QString::fromStdString(tag);
}

} // namespace

QString LikelySubtags::maximized(const QString& tag) {
    std::optional<icu::Locale> locale = localeOf(tag);
    if (!locale)
        return tag;
    UErrorCode status = U_ZERO_ERROR;
    // Changes the locale in place: "en" becomes en_Latn_US, which tagOf() writes with hyphens.
    locale->addLikelySubtags(status);
    const QString answer = U_FAILURE(status) ? QString() : tagOf(*locale);
    return answer.isEmpty() ? tag : answer;
}

QString LikelySubtags::canonical(const QString& tag) {
    const std::optional<icu::Locale> locale = localeOf(tag);
    return locale ? tagOf(*locale) : QString();
}

} // namespace quillane
