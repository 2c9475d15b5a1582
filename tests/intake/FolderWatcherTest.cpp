/*
 * Runs one watcher on a real scratch folder and checks what it reports, what it logs and when it
 * goes stale. Looks at the folder happen after start() has returned and arrive through the looked
 * signal, which the fixture counts in reports next to the reported paths. Tests therefore wait for
 * a look, a name or a state before they check results that come later. The first look sets the
 * baseline, so a file has to be written after startWatching() to count as new.
 */
#include "intake/FolderWatchStore.h"
#include "intake/FolderWatcher.h"
#include "support/LogLines.h"
#include "support/PermissionsApply.h"
#include "WatchedFolderSupport.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

using namespace quillane;
using namespace quillane::test;

namespace {

class WatchedFolder : public ::testing::Test {
protected:
    // Takes the bookmark as raw bytes so that a test can pass one that does not resolve, and
    // leaves starting to the caller. A second call destroys the previous watcher, while the counts
    // in reports run on.
    void makeWatcher(const QByteArray& bookmark) {
        watcher = std::make_unique<FolderWatcher>(
            FolderWatchStore::Entry{QUuid::createUuid(), bookmark, true, name()},
            [this](const QString& path) { reports.report(path); });
        QObject::connect(watcher.get(), &FolderWatcher::looked, [this](bool listed) {
            // Picks the counter by whether the folder could be listed, so a failed look never
            // satisfies a wait for looks.
            ++(listed ? reports.looks : reports.failedLooks);
        });
    }

    // Comes back after the first look, when the baseline is set and new files can be told from old
    // ones.
    void startWatching() {
        makeWatcher(*FolderWatchStore::bookmark(folder.path()));
        watcher->start();
        ASSERT_TRUE(reports.waitForLooks(1)) << "the watcher never looked at its folder";
    }

    QString name() const { return QFileInfo(folder.path()).fileName(); }
    QString at(const QString& file) const { return folder / file; }

    // The folder's entries in the order the file system lists them.
    QStringList listingOrder() const {
        return QDir(folder.path()).entryList(QDir::Files, QDir::Unsorted);
    }

    PermissionsApply permissions;
    ScratchFolder folder;
    Reports reports;
    LogSince log;
    // Declared last and so destroyed first: its callback and its signal handler both use reports.
    std::unique_ptr<FolderWatcher> watcher;
};

} // namespace

TEST_F(WatchedFolder, WhatItHoldsAtStartIsTheBaselineAPictureSavedLaterIsReportedOnce) {
    for (int k = 1; k <= 10; ++k)
        writeFile(at(QString("held %1.png").arg(k)));
    startWatching();
    const QStringList listed = listingOrder();
    // The log names only five of the ten pictures. mid(5) keeps positions 5 to 9, the last five in
    // listing order, which is what the line calls newest.
    EXPECT_EQ(log.lines(),
              (QStringList{"Folder watch: watching " + name() + " at " + folder.path(),
                           "Folder watch: " + name() + " baseline 10 picture(s), newest: " +
                               listed.mid(5).join(", ")}));

    writeFile(at("new.png"));
    ASSERT_TRUE(reports.waitForName("new.png"));
    EXPECT_EQ(reports.names(), QStringList{"new.png"});
    EXPECT_TRUE(log.lines().contains("Folder watch: " + name() + " reported a change"));
    EXPECT_TRUE(log.lines().contains("Folder watch: 1 new picture(s) in " + name() + ": new.png"));
}

TEST_F(WatchedFolder, PicturesSavedTogetherAreReportedInListingOrderOnOneLine) {
    startWatching();
    // One step of this thread: no listing can begin before all three are there.
    for (const char* file : {"b.png", "c.png", "a.png"})
        writeFile(at(file));
    // Waits for at least three paths; a surplus one would then show up in the comparison of names.
    ASSERT_TRUE(waitUntil([&] { return reports.paths.size() >= 3; }));
    const QStringList listed = listingOrder();
    EXPECT_EQ(reports.names(), listed);
    const QStringList lines = log.lines().filter("new picture(s)");
    // A single line with the count 3 means that one look found them all. Separate looks would have
    // logged a line each.
    EXPECT_EQ(lines, QStringList{"Folder watch: 3 new picture(s) in " + name() + ": " +
                                 listed.join(", ")});
}

TEST_F(WatchedFolder, OnlyPictureFilesAtTheTopLevelCount) {
    startWatching();
    struct Case {
        const char* file;
        bool reported;
    };
    // The extension counts in either case. Hidden files, videos, other types and files in
    // subfolders are passed over.
    const Case cases[] = {
        {"upper.PNG", true},      {"photo.jpeg", true},       {"scan.TIFF", true},
        {"recording.mov", false}, {"movie.mp4", false},       {".hidden.png", false},
        {"inner/deep.png", false}, {"readme.txt", false},
    };
    ASSERT_TRUE(QDir(folder.path()).mkdir("inner"));
    for (const Case& c : cases)
        writeFile(at(c.file));
    // A missing report cannot be waited for, so this last file acts as a marker: once it is
    // reported, the files written before it have had their chance.
    writeFile(at("zz-last.png"));
    ASSERT_TRUE(reports.waitForName("zz-last.png"));
    QStringList expected{"zz-last.png"};
    for (const Case& c : cases)
        if (c.reported)
            expected.append(c.file);
    QStringList got = reports.names();
    // Sorted on both sides because listing order is up to the file system and does not matter
    // here.
    expected.sort();
    got.sort();
    EXPECT_EQ(got, expected);
}

TEST_F(WatchedFolder, APictureBackUnderItsNameIsNewOnlyWhenALookSawItGone) {
    writeFile(at("shot.png"));
    startWatching();
    // Gone and back within one step: no look can tell.
    ASSERT_TRUE(QFile::remove(at("shot.png")));
    // The changed content makes no difference, since the watcher goes by the name it already
    // knows.
    writeFile(at("shot.png"), "another");
    writeFile(at("marker.png"));
    ASSERT_TRUE(reports.waitForName("marker.png"));
    EXPECT_EQ(reports.names(), QStringList{"marker.png"});

    ASSERT_TRUE(QFile::remove(at("shot.png")));
    // Counted after the removal, so the wait below ends with a later look that can notice the name
    // is gone. Writing the file back any sooner would hide the gap, as in the first half.
    const int looks = reports.looks;
    ASSERT_TRUE(waitUntil([&] { return reports.looks > looks; }));
    writeFile(at("shot.png"), "a third");
    EXPECT_TRUE(reports.waitForName("shot.png"));
}

TEST_F(WatchedFolder, AFolderThatDoesNotResolveMakesItStale) {
    struct Case {
        const char* what;
        QByteArray bookmark;
    };
    writeFile(at("file.png"));
    const Case cases[] = {
        {"gone", (folder.path() + "/missing").toUtf8()},
        {"a file", at("file.png").toUtf8()},
        {"empty", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A log window for each case, so that lines of the case before are not counted.
        LogSince since;
        makeWatcher(c.bookmark);
        watcher->start();
        // Checked without waiting: a bookmark that does not resolve is settled inside start().
        EXPECT_TRUE(watcher->isStale());
        EXPECT_FALSE(watcher->isWatching());
        EXPECT_EQ(since.lines(), QStringList{"Folder watch: " + name() +
                                             " cannot be resolved, the ticket has gone stale"});
    }
}

TEST_F(WatchedFolder, AFolderThatCannotBeOpenedMakesItStale) {
    const QByteArray bookmark = *FolderWatchStore::bookmark(folder.path());
    // With mode 0 the path still resolves to a folder but cannot be opened. That failure comes in
    // later, hence the wait for isStale().
    chmodPath(folder.path(), 0);
    makeWatcher(bookmark);
    watcher->start();
    ASSERT_TRUE(waitUntil([&] { return watcher->isStale(); }));
    EXPECT_FALSE(watcher->isWatching());
    EXPECT_EQ(log.lines(), QStringList{"Folder watch: cannot open " + name() + " for watching"});
    // Gives the owner access again, without which the folder could not be listed or emptied.
    chmodPath(folder.path(), 0700);
}

// The descriptor opened for a watcher stopped meanwhile is closed, not kept.
TEST_F(WatchedFolder, StoppedWhileOpeningItClosesWhatWasOpened) {
    // Listing the directory takes a descriptor of its own, but it does so in both counts and
    // cancels out.
    const auto openDescriptors = [] { return QDir("/proc/self/fd").entryList(QDir::System).size(); };
    const qsizetype before = openDescriptors();
    makeWatcher(*FolderWatchStore::bookmark(folder.path()));
    watcher->start();
    // Follows start() with no event handling in between, so the watcher is stopped before it can
    // take over the opened descriptor.
    watcher->stop();
    EXPECT_TRUE(waitUntil([&] { return openDescriptors() == before; }));
    // The first match may come before the folder was even opened. The condition is never true, so
    // this call just lets time pass before the second count.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_FALSE(watcher->isWatching());
}

TEST_F(WatchedFolder, StartedAgainAfterStopItKeepsWhatItKnew) {
    writeFile(at("old.png"));
    startWatching();
    watcher->stop();
    writeFile(at("while-stopped.png"));
    watcher->start();
    ASSERT_TRUE(waitUntil([&] { return watcher->isWatching(); }));
    writeFile(at("after.png"));
    ASSERT_TRUE(reports.waitForName("after.png"));
    QStringList got = reports.names();
    got.sort();
    // Restarting takes no new baseline: old.png stays known, and the file saved during the stop is
    // reported as new.
    EXPECT_EQ(got, (QStringList{"after.png", "while-stopped.png"}));
}
