/*
 * Checks the app's own pictures folder: where it lies, its access mode, how free names are found
 * and how files get in by copy or as a capture. The fixture empties the folder and prepares it
 * again before each of its tests, so a name clash comes only from files the test has put there.
 * The cases for contains() do without the fixture, because they deal with paths alone and create
 * nothing.
 */
#include "intake/Inbox.h"
#include "platform/AppPaths.h"
#include "support/TempHome.h"
#include "support/FileMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quillane;

namespace {

void touch(const QString& path, const QByteArray& bytes = "x") {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// An unreadable file gives empty bytes just like an empty one, so comparisons need content that is
// not empty.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString inFolder(const QString& name) { return Inbox::folder() + "/" + name; }

// Every test starts from an empty pictures folder inside the temporary home.
class PicturesFolder : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(Inbox::folder()).removeRecursively();
        // A test that puts a plain file at this path may stop before its own cleanup, and
        // prepare() could not make the folder then.
        QFile::remove(Inbox::folder());
        ASSERT_TRUE(Inbox::prepare());
    }
};

} // namespace

TEST_F(PicturesFolder, LiesInTheDataFolderAndIsPrivate) {
    EXPECT_EQ(Inbox::folder(), test::TempHome::current().dataHome() + "/Quillane/Pictures");
    EXPECT_EQ(test::modeOf(Inbox::folder()), 0700);
    ::chmod(QFile::encodeName(Inbox::folder()).constData(), 0755);
    // The folder exists with mode 0755 at this point, so prepare() must correct the mode and not
    // merely set it on creation.
    EXPECT_TRUE(Inbox::prepare());
    EXPECT_EQ(test::modeOf(Inbox::folder()), 0700);
}

TEST_F(PicturesFolder, PrepareMakesTheAppFolderPrivateToo) {
    QDir(AppPaths::dataFolder()).removeRecursively();
    // With a umask of 0 the system masks no bits, so the private mode has to come from prepare()
    // itself. The umask holds for the whole process and is put back before the checks.
    const mode_t old = ::umask(0);
    EXPECT_TRUE(Inbox::prepare());
    ::umask(old);
    EXPECT_EQ(test::modeOf(Inbox::folder()), 0700);
    EXPECT_EQ(test::modeOf(AppPaths::dataFolder()), 0700);
}

TEST_F(PicturesFolder, PrepareFailsWhenTheFolderCannotBeMade) {
    QDir(AppPaths::dataFolder()).removeRecursively();
    touch(AppPaths::dataFolder()); // a file where the app's folder should be
    EXPECT_FALSE(Inbox::prepare());
    // The fixture clears only the pictures path, so this file would make prepare() fail in the
    // tests that follow.
    QFile::remove(AppPaths::dataFolder());
}

struct NameCase {
    // Becomes part of the test name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* label;
    const char* requested;
    std::vector<const char*> present;
    const char* expected;
};

class UniqueNames : public PicturesFolder, public ::testing::WithParamInterface<NameCase> {};

// Counting starts at 2 and takes the first free number, placed before the last dot.
TEST_P(UniqueNames, NumberBeforeTheExtension) {
    const NameCase c = GetParam();
    for (const char* name : c.present)
        touch(inFolder(name));
    EXPECT_EQ(Inbox::uniqueURL(c.requested), inFolder(c.expected));
}

// With "a.png" and "a 3.png" present the result is "a 2.png", so gaps are filled. Only the last
// extension is split off, as in "archive.tar 2.gz", and a leading dot starts no extension, which
// gives ".hidden 2".
INSTANTIATE_TEST_SUITE_P(
    Clashes, UniqueNames,
    ::testing::Values(NameCase{"Free", "shot.png", {}, "shot.png"},
                      NameCase{"Taken", "shot.png", {"shot.png"}, "shot 2.png"},
                      NameCase{"TwoTaken", "a.png", {"a.png", "a 2.png"}, "a 3.png"},
                      NameCase{"FirstGap", "a.png", {"a.png", "a 3.png"}, "a 2.png"},
                      NameCase{"NoExtension", "notes", {"notes"}, "notes 2"},
                      NameCase{"TwoDots", "archive.tar.gz", {"archive.tar.gz"}, "archive.tar 2.gz"},
                      NameCase{"DotFile", ".hidden", {".hidden"}, ".hidden 2"},
                      NameCase{"SameSecond", "Screenshot 2026-01-02 at 03.04.05.png",
                               {"Screenshot 2026-01-02 at 03.04.05.png"},
                               "Screenshot 2026-01-02 at 03.04.05 2.png"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PicturesFolder, DanglingLinkTakesItsName) {
    // The target does not exist, and QFile::exists() answers no for such a link. The name is taken
    // all the same, so the search must notice the link itself.
    ASSERT_TRUE(QFile::link(inFolder("gone-target"), inFolder("link.png")));
    EXPECT_EQ(Inbox::uniqueURL("link.png"), inFolder("link 2.png"));
}

TEST_F(PicturesFolder, CopyImageKeepsTheOriginalAndNumbersClashes) {
    const QString outside = test::TempHome::current().path() + "/a.png";
    touch(outside, "picture bytes");
    touch(inFolder("a.png"), "older");
    touch(inFolder("a 2.png"), "older too");

    const std::optional<QString> copy = Inbox::copyImage(outside);
    ASSERT_TRUE(copy.has_value());
    // Both "a.png" and "a 2.png" are taken, which leaves 3 as the first free number.
    EXPECT_EQ(*copy, inFolder("a 3.png"));
    EXPECT_EQ(contentsOf(*copy), QByteArray("picture bytes"));
    EXPECT_EQ(contentsOf(inFolder("a.png")), QByteArray("older"));
    EXPECT_TRUE(QFile::exists(outside));
}

TEST_F(PicturesFolder, CopyImageOfAMissingFileGivesNone) {
    EXPECT_FALSE(Inbox::copyImage(test::TempHome::current().path() + "/nothing.png").has_value());
    // Hidden entries are included so that a leftover temporary file would be noticed as well.
    EXPECT_TRUE(QDir(Inbox::folder()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST(InboxContains, OnlyPathsInsideTheFolder) {
    const QString folder = Inbox::folder();
    const QString parent = QFileInfo(folder).absolutePath();
    struct Case {
        QString path;
        bool inside;
    };
    // "." and ".." are worked out before comparing: "/sub/../a.png" stays inside,
    // "/../History.json" does not. The folder is not inside itself, and neighbours such as
    // Pictures2 show that the match must end at a separator. Relative and empty paths are outside.
    const std::vector<Case> cases{
        {folder + "/a.png", true},
        {folder + "/sub/a.png", true},
        {folder + "/./a.png", true},
        {folder + "/sub/../a.png", true},
        {parent + "/Pictures/a.png", true},
        {parent + "/Other/../Pictures/a.png", true},
        {folder, false},
        {folder + "/", false},
        {folder + "/.", false},
        {folder + "/..", false},
        {folder + "/../History.json", false},
        {folder + "/../Pictures2/a.png", false},
        {parent + "/Pictures2/a.png", false},
        {parent + "/Pictures2", false},
        {folder + "-old/a.png", false},
        {"Pictures/a.png", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Inbox::contains(c.path), c.inside) << c.path.toStdString();
}

TEST_F(PicturesFolder, ScreenCaptureMarkRoundTrip) {
    touch(inFolder("plain.png"));
    touch(inFolder("marked.png"));
    Inbox::markAsScreenCapture(inFolder("marked.png"));
    EXPECT_TRUE(Inbox::isScreenCapture(inFolder("marked.png")));
    EXPECT_FALSE(Inbox::isScreenCapture(inFolder("plain.png")));
    // Marking what is not there is ignored, and asking about it says no.
    Inbox::markAsScreenCapture(inFolder("missing.png"));
    EXPECT_FALSE(Inbox::isScreenCapture(inFolder("missing.png")));
    // Setting the mark must not create the file.
    EXPECT_FALSE(QFile::exists(inFolder("missing.png")));
}

TEST_F(PicturesFolder, CaptureIsWrittenWholeNamedByItsTimeAndMarked) {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // A fixed time makes the file name predictable.
    const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7));
    const std::optional<QString> path = Inbox::saveCapture(picture, at);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, inFolder("Screenshot 2026-03-04 at 05.06.07.png"));
    EXPECT_TRUE(Inbox::isScreenCapture(*path));
    EXPECT_EQ(test::modeOf(*path), 0600);
    QImageReader reader(*path);
    EXPECT_EQ(reader.format(), QByteArray("png"));
    // Converted first because QImage equality also compares the pixel format, and the reader may
    // choose another one.
    EXPECT_EQ(reader.read().convertToFormat(QImage::Format_RGB32), picture);
    // Nothing half-written is left beside it.
    EXPECT_EQ(QDir(Inbox::folder()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(PicturesFolder, TwoCapturesInOneSecondBothSurvive) {
    const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7));
    QImage first(10, 10, QImage::Format_RGB32);
    first.fill(Qt::red);
    QImage second(10, 10, QImage::Format_RGB32);
    second.fill(Qt::blue);
    const std::optional<QString> a = Inbox::saveCapture(first, at);
    // 400 ms later is still 05:06:07, and the name has no fractions of a second, so both captures
    // ask for the same one.
    const std::optional<QString> b = Inbox::saveCapture(second, at.addMSecs(400));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*b, inFolder("Screenshot 2026-03-04 at 05.06.07 2.png"));
    // Looks into the first file too, since a second capture written over it would leave blue here.
    EXPECT_EQ(QImage(*a).pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(QImage(*b).pixelColor(5, 5), QColor(Qt::blue));
}

TEST_F(PicturesFolder, FailedCaptureGivesNoPath) {
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // A null image has nothing to save. The folder is still intact here, so the image alone causes
    // the failure.
    EXPECT_FALSE(Inbox::saveCapture(QImage()).has_value());
    // A plain file where the folder should be: nothing can be written into it.
    QDir(Inbox::folder()).removeRecursively();
    touch(Inbox::folder());
    EXPECT_FALSE(Inbox::saveCapture(picture).has_value());
    // Frees the path, so that the folder can be made there again.
    QFile::remove(Inbox::folder());
}
