/*
 * Checks the way from stored entries to running watchers, and from a new picture to its copy in
 * the pictures folder. Tests change the list through FolderWatchStore and call sync(), which
 * starts, keeps, replaces or drops watchers to match it. A picture reported by a watcher is
 * copied, and the path of the copy reaches the callback that fills copies. Pictures must be
 * written after the watcher's first look, or they belong to its baseline and are not copied.
 */
#include "intake/FolderWatchStore.h"
#include "intake/FolderWatcher.h"
#include "intake/FolderWatchers.h"
#include "intake/Inbox.h"
#include "platform/Defaults.h"
#include "support/LogLines.h"
#include "support/PermissionsApply.h"
#include "WatchedFolderSupport.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quillane;
using namespace quillane::test;

namespace {

class FolderWatching : public ::testing::Test {
protected:
    void SetUp() override {
        Defaults::shared().remove(FolderWatchStore::key);
        // Clears copies left by earlier tests, which would change the numbers in the expected
        // names. prepare() has to follow, since the folder itself goes too.
        QDir(Inbox::folder()).removeRecursively();
        ASSERT_TRUE(Inbox::prepare());
    }

    FolderWatchStore::Entry addFolder(const QString& name) {
        QDir(folder.path()).mkdir(name);
        // A refused folder gives a default entry, whose null identifier makes the checks of the
        // calling test fail.
        return FolderWatchStore::add(folder / name).value_or(FolderWatchStore::Entry{});
    }

    // Waits until the watcher of the entry has taken its first look.
    bool watching(const QUuid& id) {
        FolderWatcher* watcher = watchers.watcher(id);
        if (!watcher)
            return false;
        bool looked = false;
        const QMetaObject::Connection connection =
            QObject::connect(watcher, &FolderWatcher::looked, [&looked] { looked = true; });
        const bool done = waitUntil([&] { return looked; });
        // The handler refers to a local variable, so it must be gone before this function returns,
        // also when the wait ran out.
        QObject::disconnect(connection);
        return done;
    }

    PermissionsApply permissions;
    ScratchFolder folder;
    QStringList copies;
    // Declared after copies and so destroyed before it, because the callback appends to that list.
    FolderWatchers watchers{[this](const QString& copy) { copies.append(copy); }};
    LogSince log;
};

} // namespace

TEST_F(FolderWatching, SyncKeepsOneWatcherForEachEnabledFolder) {
    const FolderWatchStore::Entry first = addFolder("first");
    const FolderWatchStore::Entry second = addFolder("second");
    FolderWatchStore::setEnabled(second.id, false);
    watchers.sync();
    EXPECT_EQ(watchers.running(), QList<QUuid>{first.id});
    FolderWatcher* kept = watchers.watcher(first.id);

    FolderWatchStore::setEnabled(second.id, true);
    watchers.sync();
    QList<QUuid> running = watchers.running();
    // Sorted on both sides, as the order of running() is not part of what is checked.
    std::sort(running.begin(), running.end());
    QList<QUuid> both{first.id, second.id};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(running, both);
    // The pointer must be the same. A new watcher would take a new baseline and miss pictures
    // saved just before the sync.
    EXPECT_EQ(watchers.watcher(first.id), kept) << "a running watcher stays";

    FolderWatchStore::setEnabled(first.id, false);
    watchers.sync();
    EXPECT_EQ(watchers.running(), QList<QUuid>{second.id});
    // The entry is still enabled here, so its removal alone has to end the watcher.
    FolderWatchStore::remove(second.id);
    watchers.sync();
    EXPECT_TRUE(watchers.running().isEmpty());
}

TEST_F(FolderWatching, ANewPictureIsCopiedIntoThePicturesFolderUnderAFreeName) {
    const FolderWatchStore::Entry entry = addFolder("drop");
    // Occupies the name, so the incoming shot.png has to become "shot 2.png" and this file is not
    // overwritten.
    writeFile(Inbox::folder() + "/shot.png", "an older picture of the same name");
    watchers.sync();
    ASSERT_TRUE(watching(entry.id));

    writeFile(folder / "drop/shot.png", "the new picture");
    ASSERT_TRUE(waitUntil([&] { return !copies.isEmpty(); }));
    EXPECT_EQ(copies, QStringList{Inbox::folder() + "/shot 2.png"});
    EXPECT_EQ(contentsOf(copies.value(0)), "the new picture");
    EXPECT_EQ(contentsOf(folder / "drop/shot.png"), "the new picture") << "the original stays";
}

TEST_F(FolderWatching, APictureThatCannotBeCopiedIsLoggedAndNotHandedOn) {
    const FolderWatchStore::Entry entry = addFolder("drop");
    watchers.sync();
    ASSERT_TRUE(watching(entry.id));
    writeFile(folder / "drop/locked.png");
    // Done in the same step as the writing, before any waiting, so the watcher gets no chance to
    // copy the file while it is readable.
    chmodPath(folder / "drop/locked.png", 0);
    writeFile(folder / "drop/open.png");
    // The failed picture produces no callback, so the readable one is what the test waits for.
    ASSERT_TRUE(waitUntil([&] { return !copies.isEmpty(); }));
    EXPECT_EQ(copies, QStringList{Inbox::folder() + "/open.png"});
    EXPECT_TRUE(log.lines().contains("Folder watch: could not take in locked.png"));
    EXPECT_FALSE(QFileInfo::exists(Inbox::folder() + "/locked.png")) << "no empty copy is left";
}

TEST_F(FolderWatching, TheCopyNeverOpensAPipeOrFollowsALink) {
    // Opening a pipe for reading normally blocks until a writer appears, which would hang the
    // copy. The picture extension keeps the name from being the reason for the refusal.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder / "pipe.png").constData(), 0600), 0);
    writeFile(folder / "real.png");
    ASSERT_TRUE(QFile::link(folder / "real.png", folder / "link.png"));
    EXPECT_FALSE(Inbox::copyImage(folder / "pipe.png")) << "returns at once, with no writer";
    EXPECT_FALSE(Inbox::copyImage(folder / "link.png"));
    EXPECT_TRUE(QDir(Inbox::folder()).isEmpty());
    // The link's target copies well when named directly, so the refusal above was about the link.
    EXPECT_EQ(Inbox::copyImage(folder / "real.png"), Inbox::folder() + "/real.png");
}

// Watching the pictures folder would copy every picture into itself as " 2", " 3", ...
TEST_F(FolderWatching, AnEntryNamingThePicturesFolderByHandGetsNoWatcher) {
    ASSERT_TRUE(QFile::link(Inbox::folder(), folder / "pictures"));
    // The folder itself, a link to it and its parent, which contains it.
    const QList<QString> paths{Inbox::folder(), folder / "pictures", Inbox::folder() + "/.."};
    QList<FolderWatchStore::Entry> entries;
    for (const QString& path : paths)
        entries.append({QUuid::createUuid(), path.toUtf8(), true, "by hand"});
    // Goes around add(), which would refuse these folders; sync() has to do its own check on
    // entries that are already stored.
    FolderWatchStore::setEntries(entries);
    watchers.sync();
    EXPECT_TRUE(watchers.running().isEmpty());
}

TEST_F(FolderWatching, AStaleWatcherIsReplacedBySyncOnceItsFolderIsBack) {
    const FolderWatchStore::Entry entry = addFolder("drop");
    ASSERT_TRUE(QDir().rename(folder / "drop", folder / "moved"));
    watchers.sync();
    FolderWatcher* stale = watchers.watcher(entry.id);
    ASSERT_NE(stale, nullptr);
    // A stale watcher remains available under its identifier until a later sync() replaces it.
    EXPECT_TRUE(stale->isStale());
    EXPECT_TRUE(log.lines().contains("Folder watch: drop cannot be resolved, the ticket has gone stale"));

    ASSERT_TRUE(QDir().rename(folder / "moved", folder / "drop"));
    // Saved before the new watcher exists, so it falls into the new baseline and is not copied.
    // This differs from stopping and starting the same watcher, which keeps the names it knew.
    writeFile(folder / "drop/while-away.png");
    watchers.sync();
    ASSERT_NE(watchers.watcher(entry.id), stale);
    ASSERT_TRUE(watching(entry.id));
    EXPECT_FALSE(watchers.watcher(entry.id)->isStale());
    writeFile(folder / "drop/new.png");
    ASSERT_TRUE(waitUntil([&] { return !copies.isEmpty(); }));
    EXPECT_EQ(copies, QStringList{Inbox::folder() + "/new.png"}) << "a fresh baseline";
}
