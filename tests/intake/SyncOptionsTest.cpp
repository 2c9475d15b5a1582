/*
 * Checks the way from stored Transfer.* values to the scope that SyncOptions::enabled() returns,
 * and what SyncOptions::set() stores and posts. The table test writes raw values through Defaults,
 * past set(), so that it can store combinations and types set() would not. The other tests go
 * through set() or call the name and rule functions directly. The settings are one shared object,
 * so the table test empties it before each case.
 */
#include "intake/SyncOptions.h"
#include "intake/SyncRules.h"
#include "platform/Defaults.h"
#include "core/SettingsAnswerNotifier.h"

#include <QObject>
#include <gtest/gtest.h>

using namespace quillane;

// The export scope as stored in the settings: what reads as on, the rule between notes and
// recordings, and the notice every store sends.

namespace {

const SyncScope all{SyncOption::clipboardText, SyncOption::images, SyncOption::notes,
                    SyncOption::noteRecordings};

struct StoredCase {
    const char* name;
    QVariantMap stored; // key → value written straight into the settings
    SyncScope enabled;
};

class SyncOptionsStored : public ::testing::TestWithParam<StoredCase> {};

TEST_P(SyncOptionsStored, OnlyAStoredFalseSwitchesAnOptionOff) {
    Defaults& defaults = Defaults::shared();
    // Keys left by an earlier case would switch options off here, and an absent key has to read as
    // on.
    for (const QString& key : defaults.keys())
        defaults.remove(key);
    for (auto it = GetParam().stored.cbegin(); it != GetParam().stored.cend(); ++it)
        defaults.set(it.key(), it.value());
    EXPECT_EQ(SyncOptions::enabled(), GetParam().enabled);
}

// Only the boolean false counts as off: the string "no" and the number 0 both leave their option
// on, so that case expects all four. Recordings stored as true still drop out when notes are
// false.
INSTANTIATE_TEST_SUITE_P(
    Scope, SyncOptionsStored,
    ::testing::Values(
        StoredCase{"nothing_stored", {}, all},
        StoredCase{"recordings_without_notes",
                   {{"Transfer.notes", false}, {"Transfer.noteRecordings", true}},
                   {SyncOption::clipboardText, SyncOption::images}},
        StoredCase{"a_string_reads_on", {{"Transfer.images", "no"}, {"Transfer.clipboardText", 0}}, all},
        StoredCase{"every_one_off",
                   {{"Transfer.clipboardText", false}, {"Transfer.images", false},
                    {"Transfer.notes", false}, {"Transfer.noteRecordings", false}},
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Switching notes off stores false for recordings as well, so switching notes on again leaves
// three options on, not four.
TEST(SyncOptions, NotesOffTakesRecordingsWithItAndNotesOnDoesNotBringThemBack) {
    SyncOptions::set(SyncOption::notes, false);
    EXPECT_EQ(Defaults::shared().value("Transfer.noteRecordings"), QVariant(false));
    EXPECT_FALSE(SyncOptions::enabled().contains(SyncOption::noteRecordings));
    SyncOptions::set(SyncOption::notes, true);
    EXPECT_EQ(SyncOptions::enabled(), (SyncScope{SyncOption::clipboardText, SyncOption::images,
                                                 SyncOption::notes}));
}

TEST(SyncOptions, EveryStorePostsItsOwnKeyOnceChangedOrNot) {
    // The notifier is shared and outlives the test; the connection ends with context, before the
    // lambda's reference to posted goes stale.
    QObject context;
    QStringList posted;
QObject::connect(&SettingsAnswerNotifier::shared(), &SettingsAnswerNotifier::settingsAnswerChanged, &context,
                     [&](const QString& key) { posted.append(key); });
    SyncOptions::set(SyncOption::images, true);
    SyncOptions::set(SyncOption::images, true);
    SyncOptions::set(SyncOption::notes, false);
    // The second store of images changes nothing and still posts. Notes off also stores recordings
    // as false, but only the notes key is posted.
    EXPECT_EQ(posted, (QStringList{"Transfer.images", "Transfer.images", "Transfer.notes"}));
}

TEST(SyncOptions, RawNamesAreExactAndTheRuleOnlyDropsRecordingsWithoutNotes) {
    // Matching is exact: a capital letter or a trailing space gives no option.
    EXPECT_EQ(SyncOptionNames::fromRawValue("notes"), SyncOption::notes);
    EXPECT_EQ(SyncOptionNames::fromRawValue("Notes"), std::nullopt);
    EXPECT_EQ(SyncOptionNames::fromRawValue("noteRecordings "), std::nullopt);
    EXPECT_EQ(SyncRules::resolving({SyncOption::noteRecordings}), SyncScope{});
    EXPECT_EQ(SyncRules::resolving({SyncOption::notes, SyncOption::noteRecordings}),
              (SyncScope{SyncOption::notes, SyncOption::noteRecordings}));
    EXPECT_EQ(SyncRules::resolving({}), SyncScope{});
}

} // namespace
