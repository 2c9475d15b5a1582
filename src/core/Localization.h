#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace quillane {

// Every user-visible text is written in English in the code and shown through string(),
// which gives it in the app's language. The English text is the key of the translation
// tables, so a text no table knows still shows, in English.
class Localization {
public:
    enum class Language { system, zhHans, english };

    static inline const QString settingKey = QStringLiteral("appLanguage");
    // The translation context of every table entry.
    static constexpr const char* context = "Quillane";

    static QList<Language> allCases();
    // "system", "zh-Hans", "en"; also the names of the language tables.
    static QString rawName(Language language);
    static std::optional<Language> fromRawName(const QString& rawName);

    // Read afresh from the settings at every call; anything unknown is `system`.
    static Language language();
    // Stores the choice and says so through LanguageNotifier, even when it did not change.
    static void setLanguage(Language language);

    static QString string(const QString& english);
    // string() of a text written out in the code.
    static QString localized(const char* english) { return string(QString::fromUtf8(english)); }

    // Which table the system's preferred languages (best first, as BCP 47 names) pick:
    // the first one we have a table for; nothing when none matches.
    static std::optional<Language> tableForSystem(const QStringList& uiLanguages);
};

} // namespace quillane
