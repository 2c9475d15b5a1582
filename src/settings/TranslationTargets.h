#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace quillane {

// Which catalogue languages the user has chosen to translate into ("translationTargets")
// and which one translations go into now ("translationTarget"), with the rules that keep
// the two together and the one-time conversion of the older single-language setting.
// Values are read afresh on every call; all callers run on the main thread.
class TranslationTargets {
public:
    TranslationTargets() = delete;

    // The storage hooks `current` and `chosen` go through. A harness may replace them
    // and must call restoreRealStorage() when it is done.
    static std::function<std::optional<QString>()> readTarget;
    static std::function<void(const QString&)> writeTarget;
    static std::function<std::optional<QStringList>()> readList;
    static std::function<void(const QStringList&)> writeList;
    static void restoreRealStorage();

    // The code translations go into now; not checked against the chosen list.
    static QString current();
    // Stores `code` as the current target as it is, unchecked (the capture overlay's chip).
    static void setCurrent(const QString& code);

    // The chosen codes in stored order, unknown entries skipped; the fallback list when
    // nothing valid is stored.
    static QStringList chosen();
    // Keeps the catalogue codes of `codes` once each, in catalogue order (the fallback
    // list when none), and moves the current target onto them when it is not among them.
    static void setChosen(const QStringList& codes);

    static QStringList fallback();
    // The code an earlier version's target name stands for, or nothing.
    static std::optional<QString> legacyCode(const QString& name);

    // The system's own language from its preferred languages, first one first.
    static QString systemLanguage(const QStringList& preferredLanguages);
    static QString systemLanguage();

    // Converts an older single-language setting into the list, once. Always works on
    // the real settings, never through the hooks.
    static void migrateOnce();
};

} // namespace quillane
