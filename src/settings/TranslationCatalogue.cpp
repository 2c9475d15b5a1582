/*
 * Holds a fixed, ordered table of language codes with their names and searches it by code. Both
 * lookups go through the same linear search, so they agree on what counts as known.
 */
#include "settings/TranslationCatalogue.h"

namespace quillane {

const QList<TranslationLanguage>& TranslationCatalogue::all() {
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const QList<TranslationLanguage> languages{
        {QStringLiteral("zh-Hans"), QStringLiteral("简体中文")},
        {QStringLiteral("zh-Hant"), QStringLiteral("繁體中文")},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("ja"), QStringLiteral("日本語")},
        {QStringLiteral("ko"), QStringLiteral("한국어")},
        {QStringLiteral("es"), QStringLiteral("Español")},
        {QStringLiteral("fr"), QStringLiteral("Français")},
        {QStringLiteral("de"), QStringLiteral("Deutsch")},
        {QStringLiteral("pt"), QStringLiteral("Português")},
        {QStringLiteral("ru"), QStringLiteral("Русский")},
    };
    return languages;
}

// Regional forms do not match: "en" gives 2, "en-US" gives -1.
int TranslationCatalogue::indexOf(const QString& code) {
    const QList<TranslationLanguage>& languages = all();
    for (int i = 0; i < languages.size(); ++i) {
        if (languages[i].code == code)
            return i;
    }
    return -1;
}

std::optional<TranslationLanguage> TranslationCatalogue::named(const QString& code) {
    const int index = indexOf(code);
    if (index < 0)
        return std::nullopt;
    // Returns a copy of the entry.
    return all()[index];
}

} // namespace quillane
