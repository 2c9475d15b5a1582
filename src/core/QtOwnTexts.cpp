/*
 * Keeps one shared translator in step with the program's language. follow() loads it at once and
 * again on each change, with tableName() choosing the table.
 */
#include "core/QtOwnTexts.h"

#include "core/Localization.h"
#include "core/LanguageNotifier.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quillane {

namespace {

QTranslator& installed() {
    static QTranslator translator;
    return translator;
}

void installTable() {
    QTranslator& translator = installed();
    // Removed before anything else, so a language without a table, or a failed load, leaves no
    // earlier translation installed.
    QCoreApplication::removeTranslator(&translator);
    const QString name = QtOwnTexts::tableName();
    if (!name.isEmpty() && translator.load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}

} // namespace

QString QtOwnTexts::tableName() {
    Localization::Language language = Localization::language();
    // The system setting is resolved to a real language first, English when none matches.
    if (language == Localization::Language::system)
        language = Localization::tableForSystem(QLocale::system().uiLanguages()).value_or(Localization::Language::english);
    return language == Localization::Language::zhHans ? QStringLiteral("qtbase_zh_CN") : QString();
}

void QtOwnTexts::follow() {
    installTable();
    // The application object is the connection's context, so it must exist before follow() is
    // called.
    QObject::connect(&LanguageNotifier::shared(), &LanguageNotifier::languageChanged,
                     QCoreApplication::instance(), [] { installTable(); });
}

} // namespace quillane
