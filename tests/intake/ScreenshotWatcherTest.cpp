/*
 * Runs a ScreenshotWatcher over a real scratch folder and checks which files it reports, in what
 * order, and when it signals a change. The fixture gives the watcher one callback for paths and
 * one for changes, and counts its looked() signals in the same Reports. Tests then write, rename
 * or remove files and wait on those records, because the watcher answers later than the call that
 * set it off. Files meant to count as old must be written before the watcher is made.
 */
#include "intake/ScreenshotWatcher.h"
#include "WatchedFolderSupport.h"

#include <QThread>
#include <gtest/gtest.h>
#include <memory>

using namespace quillane;
using namespace quillane::test;

namespace {

class ScreenshotWatching : public ::testing::Test {
protected:
    // Kept apart from start() so that a test can write files between the watcher's making and its
    // first look.
    void makeWatcher() {
        watcher = std::make_unique<ScreenshotWatcher>(
            folder.path(), [this](const QString& path) { reports.report(path); },
            [this] { ++reports.changes; });
        // Connected before start(), so the first look is counted too; looks that could not list
        // the folder are counted apart.
        QObject::connect(watcher.get(), &ScreenshotWatcher::looked, [this](bool listed) {
            ++(listed ? reports.looks : reports.failedLooks);
        });
    }

    // Started, with its first look taken.
    void startWatching() {
        makeWatcher();
        watcher->start();
        ASSERT_TRUE(reports.waitForLooks(1)) << "the watcher never looked at its folder";
    }

    QString at(const QString& name) const { return folder / name; }

    ScratchFolder folder;
    Reports reports;
    // Declared last and so destroyed first: its callbacks write into reports, which must still be
    // there.
    std::unique_ptr<ScreenshotWatcher> watcher;
};

} // namespace

TEST_F(ScreenshotWatching, WhatWasThereBeforeIsNeverReportedWhatCameSinceIsOnceOldestFirst) {
    writeFile(at("before.png"));
    waitForClockPast(at("before.png"));
    makeWatcher();
    // Saved after the watcher was made but before it first looks; the names sort otherwise.
    for (const char* name : {"c.png", "a.png", "b.png"}) {
        writeFile(at(name));
        // The pause gives each file a time of its own, so c, a, b can only come from the order of
        // writing; by name it would be a, b, c.
        waitForClockPast(at(name));
    }
    watcher->start();
    ASSERT_TRUE(reports.waitForLooks(1));
    EXPECT_EQ(reports.changes, 0) << "the first look calls no change";

    ASSERT_TRUE(waitUntil([&] { return reports.paths.size() >= 3; }));
    EXPECT_EQ(reports.names(), (QStringList{"c.png", "a.png", "b.png"}));
}

TEST_F(ScreenshotWatching, PicturesAndRecordingsAreReportedByExtensionInAnyCaseHiddenFilesNever) {
    startWatching();
    struct Case {
        const char* name;
        bool reported;
    };
    const Case cases[] = {
        {"shot.PNG", true},     {"photo.JpEg", true}, {"clip.MOV", true},
        {"clip.mp4", true},     {"still.webp", true}, {"notes.txt", false},
        {".hidden.png", false}, {"png", false},       {"archive.png.zip", false},
    };
    for (const Case& c : cases)
        writeFile(at(c.name));
    // A tool that writes under a hidden name and then gives the file its own.
    writeFile(at(".part-of-final.png"), "whole picture");
    ASSERT_TRUE(QFile::rename(at(".part-of-final.png"), at("final.png")));
    // final.png was the last to appear, so its report shows that the watcher has looked since the
    // other files were written.
    ASSERT_TRUE(reports.waitForName("final.png"));

    QStringList expected{"final.png"};
    for (const Case& c : cases)
        if (c.reported)
            expected.append(c.name);
    QStringList got = reports.names();
    // Both lists are sorted because the files were written without pauses and their times may be
    // equal.
    got.sort();
    expected.sort();
    EXPECT_EQ(got, expected);
}

TEST_F(ScreenshotWatching, AnIgnoredFileIsNotReportedUntilItHasGoneAndComesBack) {
    startWatching();
    watcher->ignore(at("own.png"));
    writeFile(at("own.png"));
    writeFile(at("theirs.png"));
    ASSERT_TRUE(reports.waitForName("theirs.png"));
    EXPECT_FALSE(reports.names().contains("own.png"));

    ASSERT_TRUE(QFile::remove(at("own.png")));
    const int looks = reports.allLooks();
    // A look has to find the name gone before it is written again, or the watcher would see one
    // file that was there all along.
    ASSERT_TRUE(reports.waitForLooks(looks + 1));
    writeFile(at("own.png"));
    EXPECT_TRUE(reports.waitForName("own.png")) << "a new file under an ignored name is new";
}

// The app writes and announces its file in one step; a listing that was already running
// cannot have seen the file, and must not end its being ignored.
TEST_F(ScreenshotWatching, AFileIgnoredWhileAListingRunsStaysIgnored) {
    startWatching();
    watcher->refresh();
    QThread::msleep(100); // the listing of this small folder is done, but not yet handed back
    writeFile(at("own.png"));
    watcher->ignore(at("own.png"));
    // The first look was startWatching()'s; the second hands back the listing taken before own.png
    // was written.
    ASSERT_TRUE(reports.waitForLooks(2));

    writeFile(at("theirs.png"));
    ASSERT_TRUE(reports.waitForName("theirs.png"));
    EXPECT_EQ(reports.names(), QStringList{"theirs.png"});
}

TEST_F(ScreenshotWatching, ARenamedFileIsNewUnderItsNewNameADeletedOneBringsAChange) {
    writeFile(at("old.png"));
    waitForClockPast(at("old.png"));
    startWatching();

    ASSERT_TRUE(QFile::rename(at("old.png"), at("renamed.png")));
    ASSERT_TRUE(reports.waitForName("renamed.png"));
    // Counted before the removal, so that the change the rename may have brought does not pass for
    // the deletion's.
    const int changes = reports.changes;
    ASSERT_TRUE(QFile::remove(at("renamed.png")));
    EXPECT_TRUE(waitUntil([&] { return reports.changes > changes; }));
    EXPECT_EQ(reports.names(), QStringList{"renamed.png"});
}

TEST_F(ScreenshotWatching, StoppedWhileListingItDropsTheListing) {
    startWatching();
    writeFile(at("late.png"));
    watcher->refresh();
    watcher->stop();
    // The condition is never true, so this waits the full 1500 ms and gives a late listing time to
    // arrive.
    waitUntil([] { return false; }, 1500);
    EXPECT_EQ(reports.allLooks(), 1) << "a listing handed back after stop() was adopted";
    EXPECT_TRUE(reports.paths.isEmpty());
    EXPECT_EQ(reports.changes, 0);
}
