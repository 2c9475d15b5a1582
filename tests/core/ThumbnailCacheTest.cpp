// Thumbnails kept on disk: a launch reads the kept one, a changed picture gets a new one, and
// the entries are private files that no planted link can stand in for.
#include "core/ThumbnailCache.h"
#include "support/TempHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

using namespace quillane;

namespace {

QString picture(const QString& name, QColor colour, QSize size = QSize(1200, 800)) {
    const QString folder = test::TempHome::current().path() + "/pictures";
    QDir().mkpath(folder);
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = folder + "/" + name;
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

QColor middleOf(const QImage& image) { return image.pixelColor(image.width() / 2, image.height() / 2); }

// A kept entry that says something else than the picture: only reading the entry gives it.
void plantEntry(const QString& entry, QColor colour) {
    QImage marked(32, 32, QImage::Format_RGB32);
    marked.fill(colour);
    QFile::remove(entry);
    ASSERT_TRUE(marked.save(entry, "PNG"));
    ASSERT_EQ(::chmod(QFile::encodeName(entry).constData(), 0600), 0);
}

TEST(ThumbnailCache, a_kept_entry_is_read_instead_of_the_picture_and_is_private) {
    const QString red = picture("red.png", Qt::red);
    const std::optional<QImage> first = ThumbnailCache::thumbnail(red, 320);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), QSize(320, 213));
    const std::optional<QString> entry = ThumbnailCache::entryFor(red, 320);
    ASSERT_TRUE(entry);
    ASSERT_TRUE(QFileInfo(*entry).isFile()) << "kept on disk";
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(*entry).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(ThumbnailCache::folder()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    plantEntry(*entry, Qt::green);
    EXPECT_EQ(middleOf(ThumbnailCache::thumbnail(red, 320).value()), QColor(Qt::green)) << "the kept entry was not read";
    // Another size is another entry.
    EXPECT_EQ(middleOf(ThumbnailCache::thumbnail(red, 160).value()), QColor(Qt::red));
}

TEST(ThumbnailCache, a_picture_changed_or_replaced_gets_its_thumbnail_made_again) {
    const QString path = picture("changing.png", Qt::red);
    ASSERT_TRUE(ThumbnailCache::thumbnail(path, 320));
    plantEntry(ThumbnailCache::entryFor(path, 320).value(), Qt::green);
    // Written again in blue, a second later.
    picture("changing.png", Qt::blue);
    struct utimbuf later {};
    later.actime = later.modtime = QFileInfo(path).lastModified().toSecsSinceEpoch() + 1;
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &later), 0);
    EXPECT_EQ(middleOf(ThumbnailCache::thumbnail(path, 320).value()), QColor(Qt::blue));
}

TEST(ThumbnailCache, a_link_in_an_entrys_place_is_not_followed_and_a_gone_picture_has_none) {
    const QString path = picture("linked.png", Qt::red);
    const QString entry = ThumbnailCache::entryFor(path, 320).value();
    QDir().mkpath(ThumbnailCache::folder());
    const QString elsewhere = test::TempHome::current().path() + "/elsewhere.png";
    plantEntry(elsewhere, Qt::green);
    ASSERT_TRUE(QFile::link(elsewhere, entry));
    EXPECT_EQ(middleOf(ThumbnailCache::thumbnail(path, 320).value()), QColor(Qt::red)) << "the link was followed";
    QImage target(elsewhere);
    EXPECT_EQ(middleOf(target), QColor(Qt::green)) << "what the link points at is left as it was";
    EXPECT_FALSE(QFileInfo(entry).isSymLink()) << "the link gave way to an entry of our own";

    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(ThumbnailCache::entryFor(path, 320));
    EXPECT_FALSE(ThumbnailCache::thumbnail(path, 320));
}

// A card off the page needs only its thumbnail's size: read from the kept entry's header,
// made and kept when there is none, and none for a file that is no picture.
TEST(ThumbnailCache, a_thumbnails_size_comes_from_its_entry_without_the_picture) {
    const QString path = picture("sized.png", Qt::red, QSize(1600, 400));
    EXPECT_FALSE(QFileInfo::exists(ThumbnailCache::entryFor(path, 320).value()));
    EXPECT_EQ(ThumbnailCache::size(path, 320), QSize(320, 80));
    const QString entry = ThumbnailCache::entryFor(path, 320).value();
    EXPECT_TRUE(QFileInfo(entry).isFile()) << "made and kept";
    plantEntry(entry, Qt::green); // 32 × 32
    EXPECT_EQ(ThumbnailCache::size(path, 320), QSize(32, 32)) << "the entry was not read";

    // A damaged entry is made again.
    QFile damaged(entry);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a picture");
    damaged.close();
    EXPECT_EQ(ThumbnailCache::size(path, 320), QSize(320, 80));

    const QString text = test::TempHome::current().path() + "/pictures/notes.png";
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain words");
    file.close();
    EXPECT_FALSE(ThumbnailCache::size(text, 320));
}

// The entries of pictures changed or let go of are swept; the current pictures' entries, any
// entry made since the sweep began and what a planted link points at are left alone.
TEST(ThumbnailCache, a_sweep_removes_the_entries_no_picture_names_any_more) {
    const QString kept = picture("kept.png", Qt::red);
    const QString changed = picture("changed.png", Qt::green);
    const QString gone = picture("gone.png", Qt::blue);
    for (const QString& path : {kept, changed, gone})
        ASSERT_TRUE(ThumbnailCache::thumbnail(path, 320));
    const QString keptEntry = ThumbnailCache::entryFor(kept, 320).value();
    const QString changedEntry = ThumbnailCache::entryFor(changed, 320).value();
    const QString goneEntry = ThumbnailCache::entryFor(gone, 320).value();
    const QString elsewhere = test::TempHome::current().path() + "/elsewhere.png";
    plantEntry(elsewhere, Qt::yellow);
    const QString linked = ThumbnailCache::folder() + "/" + QString(40, QLatin1Char('a')) + ".png";
    ASSERT_TRUE(QFile::link(elsewhere, linked));
    const QString unrelated = ThumbnailCache::folder() + "/notes.txt";
    QFile other(unrelated);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    picture("changed.png", Qt::black, QSize(600, 600)); // another size: another entry
    ASSERT_TRUE(QFile::remove(gone));
    const QDateTime sweepBegan = QDateTime::currentDateTimeUtc().addSecs(2);
    EXPECT_EQ(ThumbnailCache::sweep({kept, changed, gone}, 320, sweepBegan), 3);
    EXPECT_TRUE(QFileInfo::exists(keptEntry));
    EXPECT_FALSE(QFileInfo::exists(changedEntry));
    EXPECT_FALSE(QFileInfo::exists(goneEntry));
    EXPECT_FALSE(QFileInfo(linked).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(elsewhere)) << "what the link pointed at stays";
    EXPECT_TRUE(QFileInfo::exists(unrelated)) << "only entries are swept";

    // An entry made after the sweep began is some card's that has just been hung.
    const QString fresh = picture("fresh.png", Qt::cyan);
    ASSERT_TRUE(ThumbnailCache::thumbnail(fresh, 320));
    EXPECT_EQ(ThumbnailCache::sweep({kept}, 320, QDateTime::currentDateTimeUtc().addSecs(-60)), 0);
    EXPECT_TRUE(QFileInfo::exists(ThumbnailCache::entryFor(fresh, 320).value()));
}

} // namespace
