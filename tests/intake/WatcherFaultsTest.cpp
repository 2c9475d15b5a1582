// What both watchers must get right about the folders they list: a listing that fails, a
// file still being written, and entries that are no plain files.
#include "WatchedFolderSupport.h"
#include "intake/FolderWatchStore.h"
#include "intake/FolderWatcher.h"
#include "intake/ScreenshotWatcher.h"
#include "support/EncodedPicture.h"
#include "support/PermissionsApply.h"

#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

using namespace quillane;
using namespace quillane::test;

namespace {

struct Kind {
    const char* label;
    std::unique_ptr<QObject> (*startWatching)(const QString& folder, Reports& reports);
};

template <typename Watcher> void follow(Watcher& watcher, Reports& reports) {
    QObject::connect(&watcher, &Watcher::looked,
                     [&reports](bool listed) { ++(listed ? reports.looks : reports.failedLooks); });
    watcher.start();
}

std::unique_ptr<QObject> screenshotWatcher(const QString& folder, Reports& reports) {
    auto watcher = std::make_unique<ScreenshotWatcher>(
        folder, [&reports](const QString& path) { reports.report(path); },
        [&reports] { ++reports.changes; });
    follow(*watcher, reports);
    return watcher;
}

std::unique_ptr<QObject> folderWatcher(const QString& folder, Reports& reports) {
    const FolderWatchStore::Entry entry{QUuid::createUuid(), *FolderWatchStore::bookmark(folder),
                                        true, QFileInfo(folder).fileName()};
    auto watcher = std::make_unique<FolderWatcher>(
        entry, [&reports](const QString& path) { reports.report(path); });
    follow(*watcher, reports);
    return watcher;
}

class BothWatchers : public ::testing::TestWithParam<Kind> {
protected:
    // Two pictures that were there before; the watcher has taken its first look.
    void SetUp() override {
        writeFile(at("one.png"));
        writeFile(at("two.png"));
        waitForClockPast(at("two.png"));
        watcher = GetParam().startWatching(folder.path(), reports);
        ASSERT_TRUE(reports.waitForLooks(1)) << "the watcher never looked at its folder";
    }

    QString at(const QString& name) const { return folder / name; }

    // Before the watcher, so that the threads it lists on are made without the override.
    PermissionsApply permissions;
    ScratchFolder folder;
    Reports reports;
    std::unique_ptr<QObject> watcher;
};

} // namespace

// An I/O error, or a network folder gone for a while, must not make every picture in the
// folder look new once it can be listed again.
TEST_P(BothWatchers, AFolderThatCannotBeListedForAWhileKeepsWhatWasKnown) {
    struct Outage {
        const char* what;
        std::function<void()> begin;
        std::function<void()> end;
    };
    const QString away = folder.path() + "-away";
    const Outage outages[] = {
        {"unreadable", [&] { chmodPath(folder.path(), 0); },
         [&] { chmodPath(folder.path(), 0700); }},
        {"moved away and back", [&] { ASSERT_TRUE(QDir().rename(folder.path(), away)); },
         [&] { ASSERT_TRUE(QDir().rename(away, folder.path())); }},
    };
    for (const Outage& outage : outages) {
        SCOPED_TRACE(outage.what);
        const int failed = reports.failedLooks;
        outage.begin();
        ASSERT_TRUE(waitUntil([&] { return reports.failedLooks > failed; }))
            << "no look found the folder out of reach";
        const int looks = reports.looks;
        outage.end();
        ASSERT_TRUE(waitUntil([&] { return reports.looks > looks; }));
    }
    writeFile(at("after.png"));
    ASSERT_TRUE(reports.waitForName("after.png"));
    EXPECT_EQ(reports.names(), QStringList{"after.png"});
}

TEST_P(BothWatchers, APictureWrittenInPiecesIsReportedOnceWhole) {
    const QByteArray piece(64 * 1024, 'p');
    constexpr int pieces = 5;
    QFile file(at("growing.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int k = 0; k < pieces; ++k) {
        ASSERT_EQ(file.write(piece), piece.size());
        ASSERT_TRUE(file.flush());
        // The writer stops for as long as the watcher takes one look at the piece so far.
        const int looks = reports.looks;
        ASSERT_TRUE(waitUntil([&] { return reports.looks > looks; }));
        ASSERT_TRUE(reports.paths.isEmpty()) << "reported after piece " << k + 1;
    }
    file.close();
    ASSERT_TRUE(reports.waitForName("growing.png"));
    // Later looks find it known.
    writeFile(at("later.png"));
    ASSERT_TRUE(reports.waitForName("later.png"));
    EXPECT_EQ(reports.names(), (QStringList{"growing.png", "later.png"}));
    EXPECT_EQ(reports.sizes.value(0), pieces * piece.size()) << "reported before it was whole";
}

namespace {

// Writes the bytes in pieces into a file kept open, stopping after each piece for two looks
// of the watcher (the second begun after the piece was written); nothing may be reported
// before the last piece. The file is left open.
void writeInPieces(QFile& file, const QByteArray& bytes, int pieces, const Reports& reports) {
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const qsizetype size = bytes.size() / pieces + 1;
    for (qsizetype from = 0; from < bytes.size(); from += size) {
        if (from > 0) {
            const int looks = reports.looks;
            ASSERT_TRUE(reports.waitForLooks(looks + 2));
            ASSERT_TRUE(reports.paths.isEmpty()) << "reported after " << from << " bytes";
        }
        const QByteArray piece = bytes.mid(from, size);
        ASSERT_EQ(file.write(piece), piece.size());
        ASSERT_TRUE(file.flush());
    }
}

} // namespace

// A picture whose end shows is taken at the first look that finds its end, while its writer
// still holds it open, and never before.
TEST_P(BothWatchers, APngOrJpegWrittenSlowlyIsReportedWholeAsSoonAsItsEndIsThere) {
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"slow.png", test::encoded(test::sampleImage(96, 64), "PNG")}, {"slow.jpg", test::encoded(test::sampleImage(96, 64), "JPG")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports = {};
        QFile file(at(c.name));
        ASSERT_NO_FATAL_FAILURE(writeInPieces(file, c.bytes, 4, reports));
        // Found whole by the second look begun after the last piece (stillness would take four).
        const int looks = reports.looks;
        ASSERT_TRUE(waitUntil([&] { return !reports.paths.isEmpty() || reports.looks >= looks + 2; }));
        EXPECT_EQ(reports.names(), QStringList{c.name});
        EXPECT_EQ(reports.sizes.value(0), c.bytes.size()) << "reported before it was whole";
    }
}

// Of a file whose bytes show no end, only stillness tells: pauses of a second are not enough.
TEST_P(BothWatchers, AnotherKindWrittenSlowlyIsReportedOnlyOnceItHasHeldStill) {
    const QByteArray bytes = "RIFF" + QByteArray(3 * 4096, 'w');
    QFile file(at("slow.webp"));
    ASSERT_NO_FATAL_FAILURE(writeInPieces(file, bytes, 3, reports));
    file.close();
    const int looks = reports.looks;
    ASSERT_TRUE(reports.waitForLooks(looks + 2));
    EXPECT_TRUE(reports.paths.isEmpty()) << "reported before it held still for long";
    ASSERT_TRUE(reports.waitForName("slow.webp"));
    EXPECT_EQ(reports.sizes.value(0), bytes.size());
}

TEST_P(BothWatchers, OnlyPlainFilesAreReported) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("pipe.png")).constData(), 0600), 0);
    writeFile(folder.path() + "-elsewhere.png");
    ASSERT_TRUE(QFile::link(folder.path() + "-elsewhere.png", at("link.png")));
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.png"));
    writeFile(at("plain.png"));
    ASSERT_TRUE(reports.waitForName("plain.png"));
    EXPECT_EQ(reports.names(), QStringList{"plain.png"});
}

INSTANTIATE_TEST_SUITE_P(Watchers, BothWatchers,
                         ::testing::Values(Kind{"ScreenshotWatcher", &screenshotWatcher},
                                           Kind{"FolderWatcher", &folderWatcher}),
                         [](const auto& info) { return std::string(info.param.label); });
