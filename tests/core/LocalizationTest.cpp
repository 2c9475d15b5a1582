/*
 * Checks how the interface language is chosen, stored and used to look texts up. The choice is a
 * raw name in the shared settings, read anew by language() and written by setLanguage, which also
 * announces it. The setting outlasts a single test, so a test whose result depends on the language
 * sets it first. Picking a table from the system's preferences is tested apart, on lists passed
 * in, so the machine's own languages play no part.
 */
#include "core/Localization.h"
#include "platform/Defaults.h"
#include "core/LanguageNotifier.h"

#include <QObject>
#include <gtest/gtest.h>

using namespace quillane;
using Language = Localization::Language;

namespace {

// No value removes the key, which is a different case from storing an empty string; both are in
// the table below.
void storeSetting(const std::optional<QString>& value) {
    if (value)
        Defaults::shared().set("appLanguage", *value);
    else
        Defaults::shared().remove("appLanguage");
}

} // namespace

TEST(Localization, ReadsTheStoredChoiceAndTreatsAnythingElseAsSystem) {
    // Names must match exactly, letter case included: "en" is English, while "EN" falls back to
    // the system choice.
    const struct {
        std::optional<QString> stored;
        Language expected;
    } cases[] = {
        {std::nullopt, Language::system}, {"system", Language::system},
        {"zh-Hans", Language::zhHans},    {"en", Language::english},
        {"EN", Language::system},         {"zh-Hant", Language::system},
        {"", Language::system},
    };
    for (const auto& c : cases) {
        storeSetting(c.stored);
        EXPECT_EQ(Localization::language(), c.expected) << qPrintable(c.stored.value_or("absent"));
    }
    // A value that is not a string must fall back as well.
    Defaults::shared().set("appLanguage", 1);
    EXPECT_EQ(Localization::language(), Language::system);
}

TEST(Localization, EveryWriteStoresTheRawNameAndAnnounces) {
    // Ties the connection to this test: when it goes out of scope, the shared notifier no longer
    // calls the lambda, which refers to a local counter.
    QObject context;
    int posts = 0;
    QObject::connect(&LanguageNotifier::shared(), &LanguageNotifier::languageChanged, &context,
                     [&] { ++posts; });

    Localization::setLanguage(Language::zhHans);
    EXPECT_EQ(Defaults::shared().stringValue("appLanguage"), "zh-Hans");
    EXPECT_EQ(posts, 1);

    // Writing the value already stored still announces, so listeners can't take the signal as
    // proof of a change.
    Localization::setLanguage(Language::zhHans);
    EXPECT_EQ(posts, 2);

    Localization::setLanguage(Language::english);
    EXPECT_EQ(Defaults::shared().stringValue("appLanguage"), "en");
    Localization::setLanguage(Language::system);
    EXPECT_EQ(Defaults::shared().stringValue("appLanguage"), "system");
    EXPECT_EQ(posts, 4);
}

TEST(Localization, LooksTextsUpInTheChosenTable) {
    const struct {
        const char* english;
        const char* chinese;
    } known[] = {
        {"Copy something and it will hang here", "复制点什么，它就会挂在这里"},
        {"System colour", "系统颜色"},
        {"Grey", "灰色"},
        {"Original file deleted", "原文件已删除"},
        // A key beyond ASCII must be found by its UTF-8 bytes.
        {"Notes %@ · Cards %@ · Pictures %@ · Recordings %@", "便签 %@ · 卡片 %@ · 图片 %@ · 录音 %@"},
    };
    for (const auto& text : known) {
        Localization::setLanguage(Language::zhHans);
        EXPECT_EQ(Localization::string(text.english), QString::fromUtf8(text.chinese));
        Localization::setLanguage(Language::english);
        // The English text is itself the key, so in English it comes back as it was given.
        EXPECT_EQ(Localization::string(text.english), QString::fromUtf8(text.english));
    }
}

TEST(Localization, UnknownTextComesBackUnchangedInEveryLanguage) {
    const QString unknown = "No table holds this — 没有";
    // Includes the system choice, whose table depends on the machine; unknown text must come back
    // the same whichever it is.
    for (const Language language : Localization::allCases()) {
        Localization::setLanguage(language);
        EXPECT_EQ(Localization::string(unknown), unknown);
        EXPECT_EQ(Localization::string(QString()), QString());
    }
}

TEST(Localization, SystemPreferenceListPicksTheFirstLanguageWeHaveATableFor) {
    // The list is walked in order and languages without a table are skipped: "fr-FR" and "de" lead
    // on to "zh-CN". Traditional Chinese, by script or by region as in "zh-TW", doesn't count as
    // Simplified, so the search goes on to "en". Nothing usable, or an empty list, gives no value.
    const struct {
        QStringList preferred;
        std::optional<Language> expected;
    } cases[] = {
        {{"zh-Hans-CN", "en-US"}, Language::zhHans},
        {{"zh-CN"}, Language::zhHans},
        {{"zh_SG"}, Language::zhHans},
        {{"zh"}, Language::zhHans},
        {{"en-GB", "zh-CN"}, Language::english},
        {{"fr-FR", "de", "zh-CN"}, Language::zhHans},
        {{"zh-TW", "en"}, Language::english},
        {{"zh-Hant-HK", "fr"}, std::nullopt},
        {{"fr-FR", "de"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Localization::tableForSystem(c.preferred), c.expected)
            << qPrintable(c.preferred.join(','));
}

TEST(Localization, LanguageCasesInPickerOrderWithTheirRawNames) {
    const QList<Language> expected{Language::system, Language::zhHans, Language::english};
    EXPECT_EQ(Localization::allCases(), expected);
    // Each case must survive the trip to its raw name and back, or a stored choice would be read
    // as another one at the next start.
    for (const Language language : Localization::allCases())
        EXPECT_EQ(Localization::fromRawName(Localization::rawName(language)), language);
    EXPECT_EQ(Localization::rawName(Language::zhHans), "zh-Hans");
    EXPECT_EQ(Localization::rawName(Language::english), "en");
}
