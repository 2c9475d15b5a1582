/*
 * Reads and sets the chosen languages and the current target, mostly from tables of stored values
 * and expected results, and checks what is left in storage afterwards. The storage hooks are
 * static, so the fixture puts the real ones back before and after each test. Older target names
 * are converted on reading, always in the real settings, even while hooks are swapped in. The
 * system language is tried with given lists in this process and with environment variables in a
 * separate probe program.
 */
#include "settings/TranslationCatalogue.h"
#include "settings/TranslationTargets.h"

#include "platform/Defaults.h"
#include "support/TempHome.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quillane;

// The chosen target languages and the current one, over the real settings file and over
// stores a harness swaps in.

namespace {

const QString targetKey = "translationTarget";
const QString listKey = "translationTargets";

// What is stored under the two keys, absent ones as nothing.
struct Stored {
    // Empty means that the key is absent, which differs from a key holding an unusable value: the
    // first reads as a default and the second must also survive unchanged.
    std::optional<QVariant> target;
    std::optional<QVariant> list;
};

class TranslationTargetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Defaults& defaults = Defaults::shared();
        for (const QString& key : defaults.keys())
            defaults.remove(key);
        TranslationTargets::restoreRealStorage();
    }
    void TearDown() override { TranslationTargets::restoreRealStorage(); }

    // Writes to the settings directly, past TranslationTargets, so that values its setters would
    // refuse or tidy can be put there.
    static void store(const Stored& stored) {
        if (stored.target)
            Defaults::shared().set(targetKey, *stored.target);
        if (stored.list)
            Defaults::shared().set(listKey, *stored.list);
    }
    static std::optional<QVariant> read(const QString& key) {
        // Asked first, because value() alone would not tell an absent key from one holding an
        // invalid value.
        if (!Defaults::shared().contains(key))
            return std::nullopt;
        return Defaults::shared().value(key);
    }
};

// Brings both sides to one type before they are compared, and keeps an absent list apart from an
// empty one.
std::optional<QStringList> asList(const std::optional<QVariant>& value) {
    if (!value)
        return std::nullopt;
    return value->toStringList();
}

QString joined(const QStringList& codes) {
    return codes.join(',');
}

TEST_F(TranslationTargetsTest, ReadingFollowsTheStoredValuesAndWritesOnlyTheLegacyConversion) {
    struct Case {
        const char* name;
        Stored stored;
        QString current;
        QString chosen;
        Stored after;
    };
    // "EN" is as unknown as "xx", because codes are matched with their letter case.
    const QVariant unknownOnly = QStringList{"xx", "EN"};
    // A legacy name is converted when no list is stored beside it: the name becomes its code, and
    // the list starts with that code followed by the rest of the default in its usual order. So
    // "english" gives en, zh-Hans, zh-Hant. In the other rows `after` equals `stored`, as reading
    // must not tidy anything.
    const Case cases[] = {
        {"nothing stored reads the defaults and writes nothing", {}, "zh-Hans", "zh-Hans,zh-Hant,en", {}},
        {"legacy english becomes a list led by it",
         {QVariant("english"), {}}, "en", "en,zh-Hans,zh-Hant",
         {QVariant("en"), QVariant(QStringList{"en", "zh-Hans", "zh-Hant"})}},
        {"legacy simplified chinese",
         {QVariant("simplifiedChinese"), {}}, "zh-Hans", "zh-Hans,zh-Hant,en",
         {QVariant("zh-Hans"), QVariant(QStringList{"zh-Hans", "zh-Hant", "en"})}},
        {"legacy traditional chinese",
         {QVariant("traditionalChinese"), {}}, "zh-Hant", "zh-Hant,zh-Hans,en",
         {QVariant("zh-Hant"), QVariant(QStringList{"zh-Hant", "zh-Hans", "en"})}},
        {"a catalogue code alone is no legacy name", {QVariant("ja"), {}}, "ja", "zh-Hans,zh-Hant,en",
         {QVariant("ja"), {}}},
        {"a legacy name beside a stored list is only read as its code",
         {QVariant("english"), QVariant(QStringList{"fr"})}, "en", "fr",
         {QVariant("english"), QVariant(QStringList{"fr"})}},
        {"an unknown target reads as simplified chinese", {QVariant("xx"), {}}, "zh-Hans", "zh-Hans,zh-Hant,en",
         {QVariant("xx"), {}}},
        {"codes compare with their letter case", {QVariant("EN"), {}}, "zh-Hans", "zh-Hans,zh-Hant,en",
         {QVariant("EN"), {}}},
        {"a target of the wrong type counts as none", {QVariant(3), {}}, "zh-Hans", "zh-Hans,zh-Hant,en",
         {QVariant(3), {}}},
        {"unknown entries are skipped, doubles kept",
         {{}, QVariant(QStringList{"en", "xx", "en"})}, "zh-Hans", "en,en",
         {{}, QVariant(QStringList{"en", "xx", "en"})}},
        {"a list of unknown codes reads as the fallback and stays", {{}, unknownOnly}, "zh-Hans",
         "zh-Hans,zh-Hant,en", {{}, unknownOnly}},
        {"a current target outside the chosen list is returned as it is",
         {QVariant("de"), QVariant(QStringList{"en"})}, "de", "en",
         {QVariant("de"), QVariant(QStringList{"en"})}},
    };
    for (const Case& c : cases) {
        // Called by hand, since the framework runs it once per test and not per row. Without it
        // one row's values would reach the next.
        SetUp();
        store(c.stored);
        // Both reads come before the storage is checked, because the conversion takes place while
        // reading.
        EXPECT_EQ(TranslationTargets::current(), c.current) << c.name;
        EXPECT_EQ(joined(TranslationTargets::chosen()), c.chosen) << c.name;
        EXPECT_EQ(read(targetKey), c.after.target) << c.name;
        EXPECT_EQ(asList(read(listKey)), asList(c.after.list)) << c.name;
    }
}

TEST_F(TranslationTargetsTest, SettingTheChosenListKeepsItUniqueInCatalogueOrderWithTheTargetOnIt) {
    struct Case {
        const char* name;
        std::optional<QString> target;
        QStringList set;
        QString list;
        QString target_after;
    };
    // In the first row fr, en, fr, xx loses the double and the unknown code and is put in
    // catalogue order as en, fr. The stored target "ja" is not on that list, so it moves to the
    // first entry, "en"; in the second row "fr" is on it and stays. With nothing stored the target
    // counts as zh-Hans, which is not in a list of "ko" alone, so "ko" takes over.
    const Case cases[] = {
        {"doubles and unknown codes drop out, the target moves to the first", "ja", {"fr", "en", "fr", "xx"},
         "en,fr", "en"},
        {"a target among the kept codes stays", "fr", {"fr", "en", "fr", "xx"}, "en,fr", "fr"},
        {"an empty list stores the fallback and simplified chinese", "fr", {}, "zh-Hans,zh-Hant,en", "zh-Hans"},
        {"unknown codes only are as an empty list", "en", {"xx", "EN"}, "zh-Hans,zh-Hant,en", "zh-Hans"},
        {"catalogue order, not the order given", "ru", {"ru", "de", "ja", "zh-Hant"}, "zh-Hant,ja,de,ru", "ru"},
        {"with no stored target the default must be kept to stay", std::nullopt, {"ko"}, "ko", "ko"},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.target)
            Defaults::shared().set(targetKey, *c.target);
        TranslationTargets::setChosen(c.set);
        EXPECT_EQ(joined(Defaults::shared().stringList(listKey)), c.list) << c.name;
        EXPECT_EQ(Defaults::shared().stringValue(targetKey), c.target_after) << c.name;
        EXPECT_EQ(TranslationTargets::current(), c.target_after) << c.name;
    }
}

TEST_F(TranslationTargetsTest, TheSystemLanguageComesFromTheFirstPreferredLanguage) {
    // The first entry alone decides, so "it-IT" before "zh-Hant" gives "it". Chinese is
    // traditional for the Hant script or for the regions TW and HK, and simplified otherwise;
    // "zh-hant" in small letters is not recognised as the script. An empty list gives English.
    const std::pair<QStringList, QString> cases[] = {
        {{"zh-Hant-TW", "en"}, "zh-Hant"}, {{"zh-HK"}, "zh-Hant"},   {{"zh-TW"}, "zh-Hant"},
        {{"zh-Hans-CN"}, "zh-Hans"},      {{"zh"}, "zh-Hans"},      {{"zh-hant"}, "zh-Hans"},
        {{"it-IT", "zh-Hant"}, "it"},     {{"fr-CA"}, "fr"},        {{"pt-BR"}, "pt"},
        {{}, "en"},
    };
    for (const auto& [preferred, expected] : cases)
        EXPECT_EQ(TranslationTargets::systemLanguage(preferred), expected) << joined(preferred).toStdString();
}

// Each line: the LANGUAGE value, then what the probe prints: the system's language, the
// stored target "system" after choosing that language alone (kept only when it is a
// catalogue code), and after choosing Russian alone.
TEST_F(TranslationTargetsTest, AStoredSystemTargetFollowsTheLanguageVariable) {
    // For "it_IT" the language is not in the catalogue, so choosing it alone counts as choosing
    // nothing and the target becomes zh-Hans. For "ru_RU" the system's language is the Russian
    // chosen last, so "system" is kept both times.
    const std::pair<QString, QString> cases[] = {
        {"zh_TW:en", "zh-Hant system ru"}, {"zh_HK", "zh-Hant system ru"}, {"zh_CN", "zh-Hans system ru"},
        {"fr_CA:de", "fr system ru"},      {"pt_BR", "pt system ru"},      {"ru_RU", "ru system system"},
        {"it_IT", "it zh-Hans ru"},
    };
    for (const auto& [language, expected] : cases) {
        // A new folder for each round, so that the probe starts without stored settings and does
        // not touch those of this process.
        QTemporaryDir config;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // An inherited LC_ALL or LC_MESSAGES would outrank LANG. LANG itself names a real locale,
        // because by convention LANGUAGE is ignored under the plain C locale.
        environment.remove("LC_ALL");
        environment.remove("LC_MESSAGES");
        environment.insert("LANG", "en_US.UTF-8");
        environment.insert("LANGUAGE", language);
        environment.insert("XDG_CONFIG_HOME", config.path());
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.start(QUILLANE_SYSTEM_LANGUAGE_PROBE, {});
        // Also false when the probe could not be started at all.
        ASSERT_TRUE(probe.waitForFinished(10000)) << language.toStdString();
        // Turns line breaks into single spaces, so that the output matches the one-line form in
        // the table.
        const QString printed = QString::fromUtf8(probe.readAllStandardOutput()).simplified();
        EXPECT_EQ(printed, expected) << language.toStdString();
    }
}

TEST_F(TranslationTargetsTest, SwappedStorageCarriesEveryReadAndWriteUntilRestored) {
    std::optional<QString> target = QString("english");
    std::optional<QStringList> list = QStringList{"ko", "xx", "ja"};
    // The hooks work on the two locals above, so any write that went past them would turn up in
    // the real settings, which are checked to be empty further down.
    TranslationTargets::readTarget = [&] { return target; };
    TranslationTargets::writeTarget = [&](const QString& code) { target = code; };
    TranslationTargets::readList = [&] { return list; };
    TranslationTargets::writeList = [&](const QStringList& codes) { list = codes; };

    // A legacy name read through the hook is its code; the conversion itself only looks
    // at the real settings, where nothing is stored.
    EXPECT_EQ(TranslationTargets::current(), "en");
    EXPECT_EQ(joined(TranslationTargets::chosen()), "ko,ja");
    TranslationTargets::setChosen({"ru", "ja"});
    // Given as ru, ja and stored in catalogue order. The target "english" stands for en, which is
    // not on the list, so it moves to "ja".
    EXPECT_EQ(list, (QStringList{"ja", "ru"}));
    EXPECT_EQ(target, "ja");
    // setCurrent() stores what it is given, without looking it up in the catalogue.
    TranslationTargets::setCurrent("anything");
    EXPECT_EQ(target, "anything");
    EXPECT_TRUE(Defaults::shared().keys().isEmpty());

    TranslationTargets::restoreRealStorage();
    EXPECT_EQ(joined(TranslationTargets::chosen()), "zh-Hans,zh-Hant,en");
    TranslationTargets::setCurrent("fr");
    EXPECT_EQ(Defaults::shared().stringValue(targetKey), "fr");
    // The write after the restore went to the settings and no longer reaches the local.
    EXPECT_EQ(target, "anything");
}

TEST_F(TranslationTargetsTest, TheMigrationWorksOnTheRealSettingsWhateverTheHooks) {
    Defaults::shared().set(targetKey, QString("traditionalChinese"));
    std::optional<QStringList> list;
    // The hook answers "fr" while the real settings hold a legacy name. current() returns the
    // hook's answer and still converts the stored name, so the two sources end up differing.
    TranslationTargets::readTarget = [] { return std::optional<QString>("fr"); };
    TranslationTargets::readList = [&] { return list; };
    EXPECT_EQ(TranslationTargets::current(), "fr");
    EXPECT_EQ(joined(Defaults::shared().stringList(listKey)), "zh-Hant,zh-Hans,en");
    EXPECT_EQ(Defaults::shared().stringValue(targetKey), "zh-Hant");
}

TEST(TranslationCatalogueTest, NamesOnlyExactCodes) {
    EXPECT_EQ(TranslationCatalogue::all().size(), 10);
    EXPECT_EQ(TranslationCatalogue::named("zh-Hant").value().name, "繁體中文");
    EXPECT_EQ(TranslationCatalogue::named("ru").value().name, "Русский");
    EXPECT_FALSE(TranslationCatalogue::named("zh"));
    EXPECT_FALSE(TranslationCatalogue::named("ZH-HANT"));
    // English is the third entry, after the two Chinese ones, which is the same order as in the
    // fallback list.
    EXPECT_EQ((TranslationLanguage{"en", "English"}), TranslationCatalogue::all()[2]);
    // The same two strings in swapped fields must hash differently, so the hash has to depend on
    // which field holds which.
    EXPECT_NE(qHash(TranslationLanguage{"en", "English"}), qHash(TranslationLanguage{"English", "en"}));
}

} // namespace
