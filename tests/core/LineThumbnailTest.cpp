/*
 * Follows thumbnails from a picture file to the cards that show it, through hanging, restoring,
 * editing and failed reads. Thumbnails are made in the background, so the tests act, call settle,
 * and then look at the cards. A card can know its thumbnail's size before it holds the image: a
 * restored card gets the size at launch and the image after wantThumbnail. Kept thumbnails also
 * lie on disk in a cache, which a launch sweeps.
 */
#include "core/LineTest.h"
#include "core/LineThumbnails.h"
#include "core/ThumbnailCache.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <utime.h>

using namespace quillane;
using namespace quillane::test;

namespace {

class LineThumbnailTest : public ::testing::Test {
protected:
    void SetUp() override { resetData(); }

    // Not done in SetUp, because several tests must first save a history for the line to restore.
    std::unique_ptr<Line> makeLine() { return std::make_unique<Line>(servicesLoggingTo(log)); }

    // Waits for the background work and then runs the event loop once, so that results queued for
    // the main thread reach the cards. Without the second step a test could look at a card too
    // early.
    static void settle(Line& line) {
        ASSERT_TRUE(line.waitForThumbnails(10000));
        QCoreApplication::processEvents();
    }

    // Writes over the file at the path, which is how a test plays an edit made outside the line.
    static void paint(const QString& path, QSize size, Qt::GlobalColor colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(path, "PNG"));
    }

    std::shared_ptr<ServiceLog> log = std::make_shared<ServiceLog>();
};

} // namespace

TEST_F(LineThumbnailTest, AHungPictureGetsItsThumbnailOffTheMainThread) {
    const QString path = makePicture(QStringLiteral("wide.png"), {4000, 1000});
    auto line = makeLine();
    line->hang(Payload::image(QUrl::fromLocalFile(path)), Origin(), true);
    line->hang(Payload::text("no picture"), Origin(), true);
    // The picture was hung first, so the text card has pushed it to the back.
    EXPECT_FALSE(line->items().last().thumb); // not made inside hang
    settle(*line);
    ASSERT_TRUE(line->items().last().thumb);
    // The longer side is brought down to 320 and the shape is kept: 4000 to 320 is a factor of
    // 0.08, and 1000 becomes 80.
    EXPECT_EQ(line->items().last().thumb->size(), QSize(320, 80));
    EXPECT_FALSE(line->items().first().thumb);
}

// A restored card's thumbnail is made (or found kept) at launch, but its picture is read only
// once a view draws the card.
TEST_F(LineThumbnailTest, RestoredPicturesGetThumbnailsAndUnreadableOnesHangWithout) {
    const QString good = makePicture(QStringLiteral("good.png"), {640, 640});
    const QString bad = AppPaths::dataPath(QStringLiteral("Pictures/bad.png"));
    {
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    Attic().save({storedPicture(good), storedPicture(bad)});
    auto line = makeLine();
    ASSERT_EQ(line->items().size(), 2);
    settle(*line);
    // The size is known although the image is not loaded, so a view can lay the card out before
    // drawing it.
    EXPECT_EQ(line->items()[0].thumbSize, QSize(320, 320));
    EXPECT_FALSE(line->items()[0].thumb);
    const std::optional<QString> kept = ThumbnailCache::entryFor(good, LineThumbnails::maxPixels);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(QFileInfo::exists(*kept));
    // An invalid size marks a picture that gave no thumbnail; the card itself still hangs.
    EXPECT_FALSE(line->items()[1].thumbSize.isValid());

    // Asking for the thumbnail is what a view does when it draws a card.
    for (const Tolped& card : line->items())
        line->wantThumbnail(card.id);
    settle(*line);
    // Kept to compare the pointer later: the same pointer shows that the image was not read a
    // second time, which an equal size would not.
    const auto read = line->items()[0].thumb;
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), QSize(320, 320));
    EXPECT_FALSE(line->items()[1].thumb);
    // Asked again, a card that has its picture, or whose file gives none, reads nothing.
    for (const Tolped& card : line->items())
        line->wantThumbnail(card.id);
    // Checked before settling, since a needless read would have finished by then and left no trace
    // in the count.
    EXPECT_EQ(line->thumbnailsPending(), 0);
    settle(*line);
    EXPECT_EQ(line->items()[0].thumb, read);
}

// A launch sweeps the kept thumbnails that no restored card names any more.
TEST_F(LineThumbnailTest, ALaunchSweepsTheThumbnailsOfPicturesNoCardShows) {
    const QString restored = makePicture(QStringLiteral("restored.png"), {200, 100});
    const QString dropped = makePicture(QStringLiteral("dropped.png"), {100, 200});
    // Puts a thumbnail in the cache directly, with no card involved.
    ASSERT_TRUE(ThumbnailCache::thumbnail(dropped, LineThumbnails::maxPixels));
    // The path is taken now, while the entry is known to exist, so that its removal can be checked
    // after the launch.
    const QString droppedEntry = ThumbnailCache::entryFor(dropped, LineThumbnails::maxPixels).value();
    // Made at an earlier launch.
    struct utimbuf earlier {};
    earlier.actime = earlier.modtime = QDateTime::currentSecsSinceEpoch() - 3600;
    ASSERT_EQ(::utime(QFile::encodeName(droppedEntry).constData(), &earlier), 0);
    // The history names one of the two pictures, which leaves the other's thumbnail without a
    // card.
    Attic().save({storedPicture(restored)});
    auto line = makeLine();
    settle(*line);
    EXPECT_FALSE(QFileInfo::exists(droppedEntry));
    EXPECT_TRUE(QFileInfo::exists(ThumbnailCache::entryFor(restored, LineThumbnails::maxPixels).value()));
}

TEST_F(LineThumbnailTest, AnEditedPictureReloadsEveryCardThatShowsIt) {
    const QString path = makePicture(QStringLiteral("shared.png"), {100, 100});
    Attic().save({storedPicture(path, true)});
    auto line = makeLine();
    // The pinned card is not reused for the same picture, so two cards now share one file: the new
    // one in front and the pinned one behind it.
    line->hang(Payload::image(QUrl::fromLocalFile(path)), Origin(), true);
    // The restored card holds no image until asked, and the test needs one on both cards to see
    // both replaced.
    line->wantThumbnail(line->items()[1].id);
    settle(*line);
    ASSERT_EQ(line->items().size(), 2);
    const auto frontBefore = line->items()[0].thumb;
    const auto pinnedBefore = line->items()[1].thumb;
    ASSERT_TRUE(frontBefore && pinnedBefore);

    paint(path, {200, 50}, Qt::yellow);
    ASSERT_TRUE(log->markupHook);
    log->markupHook(QUrl::fromLocalFile(path));
    settle(*line);
    ASSERT_TRUE(line->items()[0].thumb);
    EXPECT_NE(line->items()[0].thumb, frontBefore);
    // A picture smaller than the limit keeps its size and is not scaled up, so 200 by 50 shows
    // that the new content was read.
    EXPECT_EQ(line->items()[0].thumb->size(), QSize(200, 50));
    ASSERT_TRUE(line->items()[1].thumb);
    EXPECT_NE(line->items()[1].thumb, pinnedBefore);
    EXPECT_EQ(line->items()[1].thumb->size(), QSize(200, 50));
    EXPECT_EQ(textsOf(historyFile()).size(), 2);
}

TEST_F(LineThumbnailTest, AFileCardGetsAThumbnailOnReloadAndOtherURLsChangeNothing) {
    const QString path = makePicture(QStringLiteral("document.png"), {30, 60});
    auto line = makeLine();
    line->hang(Payload::file({QUrl::fromLocalFile(path)}), Origin(), true);
    settle(*line);
    // Hanging a file card makes no thumbnail, even when the file is a picture; the reload below is
    // what gives it one.
    EXPECT_FALSE(line->items().first().thumb);

    // Set up after the first settle, so that the signals from hanging are not counted.
    QSignalSpy changes(line.get(), &Line::itemsChanged);
    line->reloadThumbnail(QUrl::fromLocalFile(AppPaths::dataPath(QStringLiteral("elsewhere.png"))));
    settle(*line);
    EXPECT_EQ(changes.count(), 0);

    line->reloadThumbnail(QUrl::fromLocalFile(path));
    settle(*line);
    ASSERT_TRUE(line->items().first().thumb);
    EXPECT_EQ(line->items().first().thumb->size(), QSize(30, 60));
}

TEST_F(LineThumbnailTest, AFailedReloadKeepsTheOldThumbnail) {
    const QString path = makePicture(QStringLiteral("kept.png"), {50, 50});
    auto line = makeLine();
    line->hang(Payload::image(QUrl::fromLocalFile(path)), Origin(), true);
    settle(*line);
    const auto before = line->items().first().thumb;
    ASSERT_TRUE(before);
    QFile::remove(path);
    line->reloadThumbnail(QUrl::fromLocalFile(path));
    settle(*line);
    // The same pointer as before: a read that gives nothing must not clear what the card already
    // shows.
    EXPECT_EQ(line->items().first().thumb, before);
}
