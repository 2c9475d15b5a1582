/*
 * Checks that settings kept in a former file are carried into the current settings once, and only
 * for the matching program identifier. Each fixture test works in a folder of its own: writeFormer
 * fills the former file, `current` is an open Defaults on the other path, and migrate is handed
 * both. A marker stored under migratedKey stops a later call from copying again, so the tests
 * check it along with the copied values. The last test compares paths and migrates nothing.
 */
#include "app/SettingsMigration.h"
#include "platform/AppPaths.h"
#include "platform/Defaults.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

// A current and a former settings file of their own for each test.
class FormerSettings : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps the folders apart, and clearing the folder first keeps a marker
        // from an earlier run from stopping the migration.
        const QString folder = AppPaths::configFolder() + "/migration-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        QDir(folder).removeRecursively();
        currentPath = folder + "/Quillane.conf";
        formerPath = folder + "/" + SettingsMigration::formerDomain + ".conf";
        current = std::make_unique<Defaults>(currentPath);
    }

    void writeFormer(const QVariantMap& values) {
        Defaults former(formerPath);
        for (auto it = values.begin(); it != values.end(); ++it)
            former.set(it.key(), it.value());
    }

    QString currentPath;
    QString formerPath;
    std::unique_ptr<Defaults> current;
};

} // namespace

TEST_F(FormerSettings, EveryFormerKeyIsCopiedOverTheCurrentOnesOnce) {
    current->set("retentionDays", 30);
    current->set("keptAsIs", "mine");
    // The values cover numbers, a switch, text, a nested map and raw bytes. The byte array needs
    // its explicit length of 3, because its first byte is zero and a length found by scanning
    // would be 0.
    writeFormer({{"retentionDays", 90},
                 {"quietHang", true},
                 {"lineDeck", "notes"},
                 {"hotkey.clipboard.code", 8},
                 {"screenshotInboxSavedSettings", QVariantMap{{"location", "/srv/shots"}}},
                 {"blob", QByteArray("\x00\x01\x02", 3)},
                 {SettingsMigration::migratedKey, false}});

    SettingsMigration::migrate(SettingsMigration::bundleIdentifier, *current, formerPath);

    EXPECT_EQ(current->intValue("retentionDays"), 90);
    EXPECT_EQ(current->stringValue("keptAsIs"), "mine");
    EXPECT_TRUE(current->boolValue("quietHang"));
    EXPECT_EQ(current->stringValue("lineDeck"), "notes");
    EXPECT_EQ(current->intValue("hotkey.clipboard.code"), 8);
    EXPECT_EQ(current->value("screenshotInboxSavedSettings").toMap().value("location"), "/srv/shots");
    EXPECT_EQ(current->data("blob"), QByteArray("\x00\x01\x02", 3));
    EXPECT_TRUE(current->boolValue(SettingsMigration::migratedKey)) << "the former false is not copied";
    // A second Defaults on the same path sees what reached the disk while `current` is still open.
    EXPECT_EQ(Defaults(currentPath).intValue("retentionDays"), 90) << "on disk at once";

    // With the marker now set, the 7 must not replace the 90 and newKey must not appear.
    writeFormer({{"retentionDays", 7}, {"newKey", true}});
    SettingsMigration::migrate(SettingsMigration::bundleIdentifier, *current, formerPath);
    EXPECT_EQ(current->intValue("retentionDays"), 90) << "a second launch copies nothing";
    EXPECT_FALSE(current->contains("newKey"));
}

TEST_F(FormerSettings, NoFormerFileStillSetsTheMarker) {
    SettingsMigration::migrate(SettingsMigration::bundleIdentifier, *current, formerPath);
    EXPECT_TRUE(current->boolValue(SettingsMigration::migratedKey));
    EXPECT_EQ(current->keys(), QStringList{SettingsMigration::migratedKey});
}

TEST_F(FormerSettings, AnyOtherIdentifierNeverMigrates) {
    writeFormer({{"quietHang", true}});
    // The rounds share `current`, so even a marker written for one identifier would make keys()
    // non-empty here.
    for (const std::optional<QString>& identifier :
         {std::optional<QString>(), std::optional<QString>("com.kestrova.quillane"),
          std::optional<QString>("com.kestrova.quillane.app.debug")}) {
        SettingsMigration::migrate(identifier, *current, formerPath);
        EXPECT_TRUE(current->keys().isEmpty()) << identifier.value_or("(none)").toStdString();
    }
}

TEST(FormerSettingsFile, LiesBesideTheCurrentSettings) {
    EXPECT_EQ(SettingsMigration::formerFilePath(),
              AppPaths::configFolder() + "/com.kestrova.quillane.conf");
    EXPECT_EQ(QFileInfo(SettingsMigration::formerFilePath()).absolutePath(),
              QFileInfo(Defaults::defaultFilePath()).absolutePath());
}
