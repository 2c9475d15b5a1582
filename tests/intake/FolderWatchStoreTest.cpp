/*
 * Checks how the list of watched folders is kept as JSON under one key of the shared defaults, and
 * which folders may enter it. A test either writes raw JSON with store() and reads it back through
 * the class, or changes the list through the class and compares the raw bytes from stored(). The
 * folders are mostly real ones in a scratch directory, because a bookmark is a path that gets
 * resolved against the file system. The fixture clears the key and prepares the pictures folder
 * before each test.
 */
#include "intake/FolderWatchStore.h"
#include "intake/Inbox.h"
#include "platform/Defaults.h"
#include "WatchedFolderSupport.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::test;

namespace {

// Has to stay the same as the identifier spelled out in the JSON texts below, which are compared
// with it after parsing.
const QUuid firstId("{0F6E9A52-3C1D-4B7A-9E21-5D8C7B6A4F30}");
// Kept out of every stored list, so it serves as the identifier that no entry has.
const QUuid secondId("{A1B2C3D4-E5F6-4789-8ABC-DEF012345678}");

QByteArray base64(const QString& text) { return text.toUtf8().toBase64(); }

class WatchStore : public ::testing::Test {
protected:
    void SetUp() override {
        // The defaults are shared by the tests, so a list left by an earlier one would otherwise
        // be read here.
        Defaults::shared().remove(FolderWatchStore::key);
        ASSERT_TRUE(Inbox::prepare());
    }
    static void store(const QByteArray& json) { Defaults::shared().set(FolderWatchStore::key, json); }
    // The fallback text keeps a key that was never written apart from one that holds an empty
    // list, "[]".
    static QByteArray stored() { return Defaults::shared().data(FolderWatchStore::key).value_or("absent"); }

    ScratchFolder folder;
};

} // namespace

// Reading is all or nothing: one entry with a missing key, a wrong type or a bad value makes the
// whole list read as empty, even when the entries before it are good. Unknown keys are tolerated.
TEST_F(WatchStore, StoredValuesReadWholeOrNotAtAll) {
    // A bare object without list brackets, so that the cases can wrap it, extend it or use it as
    // it stands.
    const QByteArray good = R"({"id":"0F6E9A52-3C1D-4B7A-9E21-5D8C7B6A4F30","bookmark":")" +
                            base64("/srv/drop") + R"(","enabled":false,"name":"drop"})";
    struct Case {
        const char* what;
        QByteArray json;
        qsizetype entries;
    };
    // good.mid(1) drops the opening brace, which lets the case with other keys put its own brace
    // and key in front. replace() changes the array it is called on, hence the copies of good.
    const Case cases[] = {
        {"one entry", "[" + good + "]", 1},
        {"an empty list", "[]", 0},
        {"other keys beside", R"([{"extra":1,)" + good.mid(1) + "]", 1},
        {"a lower-case identifier",
         "[" + QByteArray(good).replace("0F6E9A52-3C1D-4B7A-9E21-5D8C7B6A4F30",
                                        "0f6e9a52-3c1d-4b7a-9e21-5d8c7b6a4f30") + "]", 1},
        {"no id", R"([{"bookmark":"L3Nydi9kcm9w","enabled":true,"name":"drop"}])", 0},
        {"no bookmark", R"([{"id":"0F6E9A52-3C1D-4B7A-9E21-5D8C7B6A4F30","enabled":true,"name":"drop"}])", 0},
        {"no enabled", R"([{"id":"0F6E9A52-3C1D-4B7A-9E21-5D8C7B6A4F30","bookmark":"L3Nydi9kcm9w","name":"drop"}])", 0},
        {"no name", R"([{"id":"0F6E9A52-3C1D-4B7A-9E21-5D8C7B6A4F30","bookmark":"L3Nydi9kcm9w","enabled":true}])", 0},
        {"bad Base64", "[" + QByteArray(good).replace(base64("/srv/drop"), "L3Nyd!9kcm9w") + "]", 0},
        {"an id that is no UUID", "[" + QByteArray(good).replace("0F6E9A52-3C1D", "0F6E9A52-XXXX") + "]", 0},
        {"an id in braces", "[" + QByteArray(good).replace("\"0F6E9A52-3C1D-4B7A-9E21-5D8C7B6A4F30\"",
                                                           "\"{0F6E9A52-3C1D-4B7A-9E21-5D8C7B6A4F30}\"") + "]", 0},
        {"enabled as a string", "[" + QByteArray(good).replace("false", "\"false\"") + "]", 0},
        {"a number for a name", "[" + QByteArray(good).replace("\"drop\"", "7") + "]", 0},
        {"one bad entry among good ones", "[" + good + R"(,{"id":"x"}])", 0},
        {"an object, not a list", good, 0},
        {"not JSON", "[{", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(c.json);
        const QList<FolderWatchStore::Entry> entries = FolderWatchStore::entries();
        // A count of 0 stands both for a valid empty list and for a refused one; entries() shows
        // no difference between them.
        EXPECT_EQ(entries.size(), c.entries);
        if (c.entries == 1) {
            EXPECT_EQ(entries[0].id, firstId);
            // The entry carries the decoded path bytes. Base64 exists only in the stored text.
            EXPECT_EQ(entries[0].bookmark, "/srv/drop");
            EXPECT_FALSE(entries[0].enabled);
            EXPECT_EQ(entries[0].name, "drop");
        }
    }
}

// Resolving needs an absolute path in valid UTF-8 that leads to a folder at that moment. Anything
// else gives nullopt.
TEST_F(WatchStore, ABookmarkResolvesWhileItsPathIsAFolder) {
    writeFile(folder / "file.png");
    // Lies beside the scratch folder, not in it, and is therefore removed by hand at the end.
    ASSERT_TRUE(QFile::link(folder.path(), folder.path() + "-link"));
    struct Case {
        const char* what;
        QByteArray bookmark;
        std::optional<QString> folder;
    };
    // A link resolves to its own path, not to its target. Canonical paths come from bookmark(),
    // when the bookmark is made.
    const Case cases[] = {
        {"a folder", folder.path().toUtf8(), folder.path()},
        {"a link to a folder", (folder.path() + "-link").toUtf8(), folder.path() + "-link"},
        {"a file", (folder / "file.png").toUtf8(), std::nullopt},
        {"nothing there", (folder / "gone").toUtf8(), std::nullopt},
        {"a relative path", "tmp", std::nullopt},
        {"not UTF-8", QByteArray("/tmp/\xff\xfe"), std::nullopt},
        {"empty", QByteArray(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FolderWatchStore::resolve(c.bookmark), c.folder);
    }
    EXPECT_EQ(FolderWatchStore::bookmark(folder.path() + "-link/"), folder.path().toUtf8())
        << "a bookmark holds the canonical path";
    EXPECT_EQ(FolderWatchStore::bookmark(folder / "file.png"), std::nullopt);
    QFile::remove(folder.path() + "-link");
}

TEST_F(WatchStore, ThePicturesFolderAndEverythingAroundOrInsideItCannotBeWatched) {
    const QString pictures = Inbox::folder();
    ASSERT_TRUE(QDir().mkpath(pictures + "/inner"));
    // Shares its beginning with the pictures folder, so a plain prefix comparison without a
    // separator would wrongly refuse it.
    ASSERT_TRUE(QDir().mkpath(pictures + "2"));
    ASSERT_TRUE(QFile::link(pictures, folder / "pictures-link"));
    ASSERT_TRUE(QFile::link(pictures + "/inner", folder / "inner-link"));
    struct Case {
        QString folder;
        bool watchable;
    };
    // Refused are the folder itself, what lies in it and what contains it, also when reached
    // through "..", a trailing slash or a link. The path that does not exist yet is refused too,
    // so the check cannot depend on the folder being there.
    const Case cases[] = {
        {pictures, false},
        {pictures + "/", false},
        {pictures + "/inner", false},
        {pictures + "/not-there-yet", false},
        {pictures + "/../Pictures", false},
        {QFileInfo(pictures).absolutePath(), false},
        {"/", false},
        {folder / "pictures-link", false},
        {folder / "inner-link", false},
        {pictures + "2", true},
        {folder.path(), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FolderWatchStore::isWatchable(c.folder), c.watchable) << c.folder.toStdString();
    // These two lie in the pictures folder and next to it, outside the scratch folder, so they are
    // taken away here.
    QDir(pictures).rmdir("inner");
    QDir().rmdir(pictures + "2");
}

TEST_F(WatchStore, AddingStoresTheEntryInItsOwnKeyOrderAndRefusesAFolderTwice) {
    const std::optional<FolderWatchStore::Entry> added = FolderWatchStore::add(folder.path());
    ASSERT_TRUE(added);
    EXPECT_TRUE(added->enabled);
    EXPECT_EQ(added->name, QFileInfo(folder.path()).fileName());
    EXPECT_EQ(added->bookmark, folder.path().toUtf8());
    // The entry handed back must equal the one read from the store, identifier included.
    EXPECT_EQ(FolderWatchStore::entries(), QList<FolderWatchStore::Entry>{*added});
    // Compares whole bytes to pin the key order id, bookmark, enabled, name and the upper-case
    // identifier without braces. A QJsonObject would write its keys sorted, with bookmark first.
    EXPECT_EQ(stored(), R"([{"id":")" + added->id.toString(QUuid::WithoutBraces).toUpper().toUtf8() +
                            R"(","bookmark":")" + base64(folder.path()) +
                            R"(","enabled":true,"name":")" + added->name.toUtf8() + R"("}])");

    ASSERT_TRUE(QFile::link(folder.path(), folder.path() + "-same"));
    // Neither a trailing slash nor a link makes a second folder: both lead to the canonical path
    // that is already stored.
    EXPECT_FALSE(FolderWatchStore::add(folder.path() + "/"));
    EXPECT_FALSE(FolderWatchStore::add(folder.path() + "-same")) << "the same folder through a link";
    EXPECT_FALSE(FolderWatchStore::add(Inbox::folder()));
    EXPECT_FALSE(FolderWatchStore::add(folder / "not-a-folder"));
    EXPECT_EQ(FolderWatchStore::entries().size(), 1);
    QFile::remove(folder.path() + "-same");
}

// Kept by path: an entry whose folder is gone blocks nothing, and counts again once a folder
// is back at its path.
TEST_F(WatchStore, AnEntryWhoseFolderIsGoneBlocksNothingUntilTheFolderIsBack) {
    // Written as raw JSON because add() refuses a path where no folder exists.
    store(R"([{"id":"0F6E9A52-3C1D-4B7A-9E21-5D8C7B6A4F30","bookmark":")" + base64(folder / "later") +
          R"(","enabled":true,"name":"later"}])");
    ASSERT_TRUE(QDir(folder.path()).mkdir("elsewhere"));
    EXPECT_TRUE(FolderWatchStore::add(folder / "elsewhere"));
    EXPECT_EQ(FolderWatchStore::entries().size(), 2);
    ASSERT_TRUE(QDir(folder.path()).mkdir("later"));
    // The same path that blocked nothing a moment ago is refused now, so the comparison looks at
    // the file system at the time of the call.
    EXPECT_FALSE(FolderWatchStore::add(folder / "later")) << "watched already";
    EXPECT_EQ(FolderWatchStore::entries().size(), 2);
}

TEST_F(WatchStore, ReplacingRemovingAndSwitching) {
    // The key "note" is unknown to the store. It is accepted on reading and lost as soon as the
    // list is written again.
    store(R"([{"id":"0F6E9A52-3C1D-4B7A-9E21-5D8C7B6A4F30","bookmark":"L3Nydi9kcm9w","enabled":false,"name":"drop","note":"by hand"}])");
    ASSERT_TRUE(QDir(folder.path()).mkdir("picked"));

    // The refusals come first, while the entry still has its old bookmark; the successful call
    // after them shows that they did no harm to the list.
    EXPECT_FALSE(FolderWatchStore::replace(secondId, folder / "picked")) << "no such entry";
    EXPECT_FALSE(FolderWatchStore::replace(firstId, Inbox::folder()));
    EXPECT_FALSE(FolderWatchStore::replace(firstId, folder / "missing"));
    ASSERT_TRUE(FolderWatchStore::replace(firstId, folder / "picked"));
    // value(0) yields a default entry for an empty list, so a failure shows in the checks below
    // and does not crash the test.
    FolderWatchStore::Entry entry = FolderWatchStore::entries().value(0);
    EXPECT_EQ(entry.id, firstId);
    EXPECT_EQ(entry.bookmark, (folder / "picked").toUtf8());
    EXPECT_EQ(entry.name, "picked");
    EXPECT_FALSE(entry.enabled) << "re-picking leaves the switch alone";

    const QByteArray before = stored();
    FolderWatchStore::setEnabled(secondId, true);
    EXPECT_EQ(stored(), before) << "switching an unknown entry writes nothing";
    FolderWatchStore::setEnabled(firstId, true);
    EXPECT_TRUE(FolderWatchStore::entries().value(0).enabled);

    // Puts the unknown key back, as replace() has rewritten the list since. Its absence afterwards
    // is the proof that remove() wrote.
    store(R"([{"id":"0F6E9A52-3C1D-4B7A-9E21-5D8C7B6A4F30","bookmark":"L3Nydi9kcm9w","enabled":true,"name":"drop","note":"by hand"}])");
    FolderWatchStore::remove(secondId);
    EXPECT_EQ(stored(), R"([{"id":"0F6E9A52-3C1D-4B7A-9E21-5D8C7B6A4F30","bookmark":"L3Nydi9kcm9w","enabled":true,"name":"drop"}])")
        << "removing an unknown entry still writes the list";
    FolderWatchStore::remove(firstId);
    // Removing the last entry leaves an empty list under the key, not a missing key.
    EXPECT_EQ(stored(), "[]");
}
