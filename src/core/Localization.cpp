/*
 * Translates English source strings through Qt tables in the program's resources, with the English
 * text itself as the fallback. Each call of string reads the stored setting again, settles on a
 * language and asks its table. A choice of system is resolved to the first of the system's
 * languages that has a table. Setting a language stores it before signalling, so listeners that
 * fetch their strings again get the new one.
 */
#include "core/Localization.h"

#include "platform/Defaults.h"
#include "core/LanguageNotifier.h"

#include <QLocale>
#include <QTranslator>
#include <map>
#include <memory>

namespace quillane {

namespace {

QString tableResource(Localization::Language language) {
    switch (language) {
    case Localization::Language::zhHans:
        return QStringLiteral(":/i18n/quillane_zh_CN.qm");
    case Localization::Language::english:
        return QStringLiteral(":/i18n/quillane_en.qm");
    // The system choice has no table of its own; string() resolves it to a real language before
    // looking up.
    case Localization::Language::system:
        break;
    }
    return {};
}

// Tables are opened on first use and kept; one that cannot be opened is looked for again
// next time. Used from the user-interface thread only.
const QTranslator* table(Localization::Language language) {
    static std::map<Localization::Language, std::unique_ptr<QTranslator>> opened;
    if (const auto found = opened.find(language); found != opened.end())
        return found->second.get();
    const QString resource = tableResource(language);
    if (resource.isEmpty())
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(resource))
        return nullptr;
    return opened.emplace(language, std::move(translator)).first->second.get();
}

QString lookUp(Localization::Language language, const QString& english) {
    const QTranslator* translator = table(language);
    if (!translator)
        return english;
    // QTranslator gives an empty result for a text it does not have, and the English is shown
    // instead.
    const QString translated =
        translator->translate(Localization::context, english.toUtf8().constData());
    return translated.isEmpty() ? english : translated;
}

} // namespace

QList<Localization::Language> Localization::allCases() {
    return {Language::system, Language::zhHans, Language::english};
}

// These names are what the setting stores: if one changes, a choice saved under the old name reads
// back as system.
QString Localization::rawName(Language language) {
    switch (language) {
    case Language::zhHans:
        return QStringLiteral("zh-Hans");
    case Language::english:
        return QStringLiteral("en");
    case Language::system:
        break;
    }
    return QStringLiteral("system");
}

std::optional<Localization::Language> Localization::fromRawName(const QString& name) {
    // A new language must also be in allCases, or its stored name is not recognised here.
    for (const Language language : allCases()) {
        if (rawName(language) == name)
            return language;
    }
    return std::nullopt;
}

Localization::Language Localization::language() {
    return fromRawName(Defaults::shared().stringValue(settingKey)).value_or(Language::system);
}

void Localization::setLanguage(Language language) {
    Defaults::shared().set(settingKey, rawName(language));
    emit LanguageNotifier::shared().languageChanged();
}

std::optional<Localization::Language> Localization::tableForSystem(const QStringList& uiLanguages) {
    // The first usable entry wins: for fr, zh-Hans-CN, en, French is passed over and Simplified
    // Chinese is taken before English is reached. Chinese in another script is passed over too.
    for (const QString& name : uiLanguages) {
        const QLocale locale(name);
        if (locale.language() == QLocale::English)
            return Language::english;
        if (locale.language() == QLocale::Chinese &&
            locale.script() == QLocale::SimplifiedHanScript)
            return Language::zhHans;
    }
    return std::nullopt;
}

QString Localization::string(const QString& english) {
    const Language chosen = language();
    if (chosen != Language::system)
        return lookUp(chosen, english);
    const std::optional<Language> systemTable = tableForSystem(QLocale::system().uiLanguages());
    return systemTable ? lookUp(*systemTable, english) : english;
}

} // namespace quillane
