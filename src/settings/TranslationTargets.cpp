/*
 * Reads and writes two settings, a list of target languages and the current one, and repairs what
 * it reads so that callers get usable codes. Both readers first convert an old single-language
 * value, then go through the replaceable hooks, drop unknown codes and fall back to defaults.
 * Saving a list may also move the current target, while saving a target leaves the list alone.
 */
#include "settings/TranslationTargets.h"

#include "platform/Defaults.h"
#include "settings/TranslationCatalogue.h"

#include <QLocale>
#include <QVariant>
#include <algorithm>

namespace quillane {

namespace {

const QString targetKey = QStringLiteral("translationTarget");
const QString listKey = QStringLiteral("translationTargets");
const QString defaultTarget = QStringLiteral("zh-Hans");

// A stored list counts only when every entry is a string.
std::optional<QStringList> storedStringList() {
    const QVariant value = Defaults::shared().value(listKey);
    // A list may come back in either form, so both are accepted and read through toList().
    if (value.typeId() != QMetaType::QVariantList && value.typeId() != QMetaType::QStringList)
        return std::nullopt;
    QStringList list;
    for (const QVariant& item : value.toList()) {
        if (item.typeId() != QMetaType::QString)
            return std::nullopt;
        list.append(item.toString());
    }
    // An empty stored list is still a list, so migrateOnce() takes it as already converted.
    return list;
}

std::optional<QString> storedTarget() {
    const QVariant value = Defaults::shared().value(targetKey);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

bool isCatalogueCode(const QString& code) {
    return TranslationCatalogue::indexOf(code) >= 0;
}

} // namespace

std::function<std::optional<QString>()> TranslationTargets::readTarget = storedTarget;
std::function<void(const QString&)> TranslationTargets::writeTarget =
    [](const QString& code) { Defaults::shared().set(targetKey, code); };
std::function<std::optional<QStringList>()> TranslationTargets::readList = storedStringList;
std::function<void(const QStringList&)> TranslationTargets::writeList =
    [](const QStringList& codes) { Defaults::shared().set(listKey, codes); };

void TranslationTargets::restoreRealStorage() {
    readTarget = storedTarget;
    writeTarget = [](const QString& code) { Defaults::shared().set(targetKey, code); };
    readList = storedStringList;
    writeList = [](const QStringList& codes) { Defaults::shared().set(listKey, codes); };
}

QStringList TranslationTargets::fallback() {
    return {QStringLiteral("zh-Hans"), QStringLiteral("zh-Hant"), QStringLiteral("en")};
}

// Knows just the three old names; a present-day code such as "en" gives nothing.
std::optional<QString> TranslationTargets::legacyCode(const QString& name) {
    if (name == u"english")
        return QStringLiteral("en");
    if (name == u"simplifiedChinese")
        return QStringLiteral("zh-Hans");
    if (name == u"traditionalChinese")
        return QStringLiteral("zh-Hant");
    return std::nullopt;
}

// An old "english" becomes the list en, zh-Hans, zh-Hant with the target en. The stored list is
// itself the mark that the work is done, so later calls stop at the first test. A target that is
// not an old name leaves both settings untouched.
void TranslationTargets::migrateOnce() {
    if (storedStringList())
        return;
    const std::optional<QString> stored = storedTarget();
    if (!stored)
        return;
    const std::optional<QString> code = legacyCode(*stored);
    if (!code)
        return;
    QStringList list{*code};
    for (const QString& other : fallback()) {
        if (other != *code)
            list.append(other);
    }
    Defaults::shared().set(listKey, list);
    Defaults::shared().set(targetKey, *code);
}

// "zh-TW" gives zh-Hant, "zh-CN" gives zh-Hans, "pt-BR" gives "pt", and an empty list counts as
// "en".
QString TranslationTargets::systemLanguage(const QStringList& preferredLanguages) {
    const QString first = preferredLanguages.isEmpty() ? QStringLiteral("en") : preferredLanguages.first();
    if (first.startsWith(u"zh")) {
        const bool traditional = first.contains(u"Hant") || first.contains(u"TW") || first.contains(u"HK");
        return traditional ? QStringLiteral("zh-Hant") : QStringLiteral("zh-Hans");
    }
    return first.left(2);
}

QString TranslationTargets::systemLanguage() {
    return systemLanguage(QLocale::system().uiLanguages());
}

QString TranslationTargets::current() {
    migrateOnce();
    const std::optional<QString> stored = readTarget();
    if (!stored)
        return defaultTarget;
    // An old name can still be stored here, since migrateOnce() leaves the target alone once a
    // list exists, and replaced hooks may return one.
    const QString target = legacyCode(*stored).value_or(*stored);
    // Tested before the catalogue, because "system" is no catalogue code and would otherwise end
    // as the default.
    if (target == u"system")
        return systemLanguage();
    if (isCatalogueCode(target))
        return target;
    return defaultTarget;
}

void TranslationTargets::setCurrent(const QString& code) {
    writeTarget(code);
}

QStringList TranslationTargets::chosen() {
    migrateOnce();
    QStringList kept;
    for (const QString& code : readList().value_or(QStringList{})) {
        if (isCatalogueCode(code))
            kept.append(code);
    }
    return kept.isEmpty() ? fallback() : kept;
}

// Given en, xx, en, zh-Hans, this stores zh-Hans, en: the unknown code and the repeat go, then
// catalogue order applies.
void TranslationTargets::setChosen(const QStringList& codes) {
    QStringList kept;
    for (const QString& code : codes) {
        if (isCatalogueCode(code) && !kept.contains(code))
            kept.append(code);
    }
    std::sort(kept.begin(), kept.end(), [](const QString& a, const QString& b) {
        return TranslationCatalogue::indexOf(a) < TranslationCatalogue::indexOf(b);
    });
    // Written before current() is called. With the real storage, migrateOnce() then finds a list
    // and cannot put a converted one over the new choice.
    writeList(kept.isEmpty() ? fallback() : kept);
    // If no code was kept, the test always succeeds and the target becomes zh-Hans, which is in
    // the fallback list.
    if (!kept.contains(current()))
        writeTarget(kept.isEmpty() ? defaultTarget : kept.first());
}

} // namespace quillane
