// Whether a picture file is written to its end, told from its bytes: real PNG and JPEG files,
// whole and cut short, and files that are no pictures or no regular files.
#include "WatchedFolderSupport.h"
#include "intake/PictureEnding.h"
#include "intake/SettledFiles.h"
#include "support/EncodedPicture.h"
#include "support/PermissionsApply.h"

#include <QImage>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quillane;
using namespace quillane::test;

namespace {

using State = PictureEnding::State;

} // namespace

TEST(PictureEnding, TellsAWholePictureFromOneCutShort) {
    const QByteArray png = test::encoded(test::sampleImage(64, 48), "PNG");
    const QByteArray jpeg = test::encoded(test::sampleImage(64, 48), "JPG");
    const struct {
        const char* name;
        QByteArray bytes;
        State state;
    } cases[] = {
        {"whole.png", png, State::whole},
        {"cut.png", png.left(png.size() / 2), State::unfinished},
        {"cut inside its end.png", png.chopped(2), State::unfinished},
        {"just the signature.png", png.left(8), State::unfinished},
        {"half the signature.png", png.left(3), State::unfinished},
        {"whole.jpg", jpeg, State::whole},
        {"cut.jpg", jpeg.left(jpeg.size() / 2), State::unfinished},
        {"one byte of a jpeg.jpg", jpeg.left(1), State::unfinished},
        {"a JPEG under a PNG's name.png", jpeg, State::whole},
        {"empty.png", "", State::unfinished},
        {"tiny.png", "ab", State::unmarked},
        {"text.png", "picture", State::unmarked},
        {"recording.mp4", QByteArray(4096, '\x01'), State::unmarked},
    };
    ScratchFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(folder / c.name, c.bytes);
        EXPECT_EQ(PictureEnding::of(folder / c.name), c.state);
    }
}

// A file that may not be read goes the way of any other file: once it holds still, its owner
// finds out that it cannot take it in, and says so.
TEST(PictureEnding, OnlyARegularFileCanBeWhole) {
    ScratchFolder folder;
    writeFile(folder / "whole.png", test::encoded(test::sampleImage(64, 48), "PNG"));
    ASSERT_TRUE(QFile::link(folder / "whole.png", folder / "link.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder / "pipe.png").constData(), 0600), 0);
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.png"));
    for (const char* name : {"link.png", "pipe.png", "folder.png", "missing.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(PictureEnding::of(folder / name), State::unfinished);
    }
    writeFile(folder / "locked.png", test::encoded(test::sampleImage(64, 48), "PNG"));
    chmodPath(folder / "locked.png", 0);
    const PermissionsApply permissions;
    EXPECT_EQ(PictureEnding::of(folder / "locked.png"), State::unmarked);
}

// The rules on the clock, which the watchers only show in real time: a file without a mark of
// its end settles after two seconds of stillness, and a picture left without its end stops
// being looked at soon, so that a crashed writer's file costs nothing while idle.
TEST(SettledFiles, HoldsEachKindUntilItsRuleIsMet) {
    using namespace std::chrono_literals;
    const auto start = SettledFiles::Clock::time_point{} + 1h;
    const FolderEntry other{"clip.mp4", "/w/clip.mp4", true, 100, 1};
    const FolderEntry cut{"shot.png", "/w/shot.png", true, 50, 1};
    const QHash<QString, State> endings{{cut.path, State::unfinished}};
    SettledFiles files;

    EXPECT_TRUE(files.settle({other, cut}, endings, start).isEmpty());
    EXPECT_TRUE(files.wantsLookSoon());
    EXPECT_TRUE(files.settle({other, cut}, endings, start + 1900ms).isEmpty());
    FolderEntry grown = other;
    grown.size = 200;
    EXPECT_TRUE(files.settle({grown, cut}, endings, start + 2100ms).isEmpty())
        << "a change starts the stillness over";
    const QList<FolderEntry> settled = files.settle({grown, cut}, endings, start + 4100ms);
    ASSERT_EQ(settled.size(), 1);
    EXPECT_EQ(settled.first().path, other.path);
    EXPECT_TRUE(files.holds(cut.path));
    EXPECT_TRUE(files.wantsLookSoon());

    EXPECT_TRUE(files.settle({cut}, endings, start + SettledFiles::followUnfinishedFor).isEmpty());
    EXPECT_TRUE(files.holds(cut.path)) << "still kept back for a later look";
    EXPECT_FALSE(files.wantsLookSoon()) << "but no longer followed";

    const QHash<QString, State> whole{{cut.path, State::whole}};
    EXPECT_EQ(files.settle({cut}, whole, start + 1h).size(), 1);
    EXPECT_TRUE(files.isEmpty());
}
