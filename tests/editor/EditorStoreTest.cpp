/*
 * Checks EditorStore on real files: loading a picture upright, writing it back without losing what
 * the file had, and keeping and clearing away its base copy and backups. Small helpers build the
 * input bytes and read results back from disk. Two tests run a picture through EditorDocument and
 * EditorRenderer::flatten before the write. The bases and backups folders are EditorStore's own,
 * not the fixture's directory, so tests look there for particular names and not for a total.
 */
#include "MarkFixtures.h"

#include "editor/EditorDocument.h"
#include "editor/EditorRenderer.h"
#include "editor/EditorStore.h"
#include "editor/MosaicMark.h"
#include "editor/ShapeMark.h"

#include "core/Localization.h"
#include "core/QuillaneLog.h"
#include "intake/Inbox.h"
#include "platform/Trash.h"
#include "support/PermissionsApply.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace quillane {
namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT leaves only this helper, not the calling test. The file is flushed and closed
// when it goes out of scope, so the bytes are on disk on return.
void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Quadrants: top-left red, top-right green, bottom-left blue, bottom-right white.
QImage quadrants() {
    // Wider than high, so a turn that swaps the sides shows in the size. With four different
    // corners, the two upper ones alone tell all eight orientations apart.
    QImage image(40, 20, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 20, 10, Qt::red);
    painter.fillRect(20, 0, 20, 10, Qt::green);
    painter.fillRect(0, 10, 20, 10, Qt::blue);
    painter.fillRect(20, 10, 20, 10, Qt::white);
    return image;
}

// A JPEG of `image` carrying an EXIF orientation tag.
QByteArray jpegWithOrientation(const QImage& image, quint16 orientation) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(image);
    // Lengths are given because the literals contain zero bytes, at which a plain conversion would
    // stop.
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray("MM\0\x2A\0\0\0\x08", 8);                   // big-endian TIFF, first IFD at 8
    exif += QByteArray("\0\x01", 2);                                 // one entry
    exif += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8);               // Orientation, SHORT, count 1
    exif += char(orientation >> 8);
    exif += char(orientation & 0xFF);
    exif += QByteArray("\0\0\0\0\0\0", 6);                           // value padding, no next IFD
    QByteArray segment("\xFF\xE1", 2);
    // The length counts its own two bytes but not the marker: 32 bytes of EXIF data give 34,
    // written as 0x00 0x22.
    const int length = exif.size() + 2;
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    segment += exif;
    // The segment goes in right after the two-byte start marker, which has to stay first in a
    // JPEG.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// Two one-pixel frames.
QByteArray twoFrameGif() {
    const QByteArray header("GIF89a\x01\0\x01\0\x80\0\0\0\0\0\xFF\xFF\xFF", 19);
    const QByteArray frame("\x21\xF9\x04\0\x0A\0\0\0\x2C\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0", 23);
    return header + frame + frame + ";";
}

// JPEG shifts colours a little. The quadrant colours differ from each other by 255 in at least one
// channel, so a tolerance of 40 cannot take one for another.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

class Store : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(Store, jpegs_open_upright_by_their_orientation_tag) {
    struct Case {
        quint16 orientation;
        QSize size;
        QColor topLeft;
        QColor topRight;
    };
    // 5 to 8 swap width and height. 9 lies outside the defined values 1 to 8 and leaves the
    // picture as stored.
    const Case cases[] = {
        {1, {40, 20}, Qt::red, Qt::green},   {2, {40, 20}, Qt::green, Qt::red},
        {3, {40, 20}, Qt::white, Qt::blue},  {4, {40, 20}, Qt::blue, Qt::white},
        {5, {20, 40}, Qt::red, Qt::blue},    {6, {20, 40}, Qt::blue, Qt::red},
        {7, {20, 40}, Qt::white, Qt::green}, {8, {20, 40}, Qt::green, Qt::white},
        {9, {40, 20}, Qt::red, Qt::green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        const QString file = path(QStringLiteral("photo-%1.jpg").arg(c.orientation));
        put(file, jpegWithOrientation(quadrants(), c.orientation));
        const std::optional<QImage> image = EditorStore::load(file);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->size(), c.size);
        EXPECT_TRUE(near(image->pixelColor(2, 2), c.topLeft)) << image->pixelColor(2, 2).name().toStdString();
        EXPECT_TRUE(near(image->pixelColor(image->width() - 3, 2), c.topRight));
    }
    EXPECT_FALSE(EditorStore::load(path("missing.png")).has_value());
    put(path("broken.png"), "not a picture");
    EXPECT_FALSE(EditorStore::load(path("broken.png")).has_value());
}

TEST_F(Store, writes_the_type_the_extension_names) {
    // The error text is compared in English below.
    Localization::setLanguage(Localization::Language::english);
    struct Case {
        const char* name;
        const char* format;  // empty: refused
    };
    // The extension is matched without regard to case. An unknown one such as qqqz still gets PNG
    // bytes under the name asked for, whereas txt is refused.
    const Case cases[] = {
        {"shot.jpeg", "jpeg"}, {"shot.JPG", "jpeg"}, {"shot.png", "png"},
        {"shot.bmp", "bmp"},   {"shot.qqqz", "png"}, {"notes.txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<EditorError> error = EditorStore::write(quadrants(), path(c.name));
        if (*c.format == 0) {
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->description(), QStringLiteral("Could not write ") + c.name);
            EXPECT_FALSE(QFileInfo::exists(path(c.name)));
            continue;
        }
        ASSERT_FALSE(error.has_value());
        QImageReader reader(path(c.name));
        // Without this the extension could steer the reader, and the test is about what the bytes
        // are.
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), QByteArray(c.format));
        EXPECT_EQ(reader.read().size(), QSize(40, 20));
    }
}

TEST_F(Store, refused_files_are_left_byte_for_byte) {
    const QString readOnly = path("locked.png");
    ASSERT_FALSE(EditorStore::write(quadrants(), readOnly).has_value());
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup);
    const QByteArray before = bytesOf(readOnly);

    const QString animated = path("moving.gif");
    put(animated, twoFrameGif());
    // Makes sure the handmade GIF really reads as two frames, or the refusal below would prove
    // nothing about animations.
    ASSERT_EQ(QImageReader(animated).imageCount(), 2);

    test::PermissionsApply permissions;
    EXPECT_TRUE(EditorStore::write(test::plain(4, 4), readOnly).has_value());
    EXPECT_EQ(bytesOf(readOnly), before);
    EXPECT_TRUE(EditorStore::write(test::plain(4, 4), animated).has_value());
    EXPECT_EQ(bytesOf(animated), twoFrameGif());
    // Hidden files are listed too, since a temporary may start with a dot. The two left are
    // locked.png and moving.gif.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);  // no temporary left
}

TEST_F(Store, write_back_keeps_permissions_and_symbolic_links) {
    const QString picture = path("shared.png");
    ASSERT_FALSE(EditorStore::write(test::plain(8, 8), picture).has_value());
    // In QFile's flags this is 0x6040. A newly created file takes its mode from the umask, so a
    // write that replaces the picture has to carry the old mode over.
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QFile::setPermissions(picture, mode);
    const QString link = path("link.png");
    ASSERT_TRUE(QFile::link(picture, link));

    // Writing through the link must change its target. Replacing the path itself would turn the
    // link into a plain file and leave the picture 8 wide.
    ASSERT_FALSE(EditorStore::write(test::plain(16, 8, Qt::red), link).has_value());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QImage(picture).size(), QSize(16, 8));
    // Owner, group and others (the "user" bits repeat the owner's for this process).
    EXPECT_EQ(QFileInfo(picture).permissions() & 0x7077, mode);
}

TEST_F(Store, written_pictures_carry_no_metadata_of_the_original) {
    QImage tagged = test::plain(8, 8);
    // Qt stores an image's text in the PNG it writes, so it has to be dropped before saving.
    tagged.setText("Description", "what was under the mosaic");
    const QString picture = path("tagged.png");
    ASSERT_FALSE(EditorStore::write(tagged, picture).has_value());
    EXPECT_FALSE(bytesOf(picture).contains("what was under"));
}

TEST_F(Store, base_copies_are_kept_once_per_path) {
    // Base names contain this hash, so a change to it would leave copies already kept under names
    // that are no longer looked up.
    EXPECT_EQ(EditorStore::fnv1a(""), 0x811c9dc5u);
    EXPECT_EQ(EditorStore::fnv1a("a"), 0xe40c292cu);
    const QString picture = path("photo.two.png");
    // Only the last dot splits off the extension. The hash covers the whole path, which keeps two
    // files of one name in different folders apart.
    EXPECT_EQ(EditorStore::baseName(picture),
              "photo.two-" + QString::number(EditorStore::fnv1a(picture.toUtf8()), 16) + ".png");
    EXPECT_NE(EditorStore::baseName(picture), EditorStore::baseName(path("other/photo.two.png")));

    EditorStore::keepBase(test::plain(6, 6, Qt::blue), picture);
    // The first copy wins: a later call, when the picture may already be edited, must not replace
    // it.
    EditorStore::keepBase(test::plain(9, 9, Qt::red), picture);
    const QImage base(EditorStore::basesFolder() + "/" + EditorStore::baseName(picture));
    EXPECT_EQ(base.size(), QSize(6, 6));
}

TEST_F(Store, backups_are_byte_copies_named_by_the_time_and_never_overwritten) {
    const QString picture = path("Screenshot 2026-03-01 at 10.15.40.png");
    put(picture, "picture bytes");
    const QDateTime at = QDateTime(QDate(2026, 3, 1), QTime(9, 15, 42), Qt::UTC);
    EXPECT_EQ(EditorStore::backupName(picture, at), "Screenshot 2026-03-01 at 10.15.40-2026-03-01T09-15-42Z.png");
    const std::optional<QString> copy = EditorStore::backup(picture, at);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(bytesOf(*copy), "picture bytes");

    // The same second gives the same name, so this backup is refused and the first copy stays. The
    // caller learns of it through nullopt, and the log gets a line with the file name.
    put(picture, "changed");
    EXPECT_FALSE(EditorStore::backup(picture, at).has_value());
    EXPECT_EQ(bytesOf(*copy), "picture bytes");
    QuillaneLog::flush();
    EXPECT_TRUE(QuillaneLog::allText().contains("Editor backup failed: Screenshot 2026-03-01 at 10.15.40.png"));
}

// Two pictures of one name in different folders each have their own backups: the one trashed
// from the pictures folder takes along only its own, and a backup from before the record was
// kept beside it, which could be either's, stays.
TEST_F(Store, a_picture_that_leaves_takes_only_its_own_backups_not_those_of_a_namesake) {
    QObject context;
    // Set up before the move to the trash: nothing in this test calls forget for the inbox
    // picture, so its backup goes through what this call arranges.
    EditorStore::forgetTrashedPictures(&context);
    QDir().mkpath(Inbox::folder());
    const QString inbox = Inbox::folder() + "/shot.png";
    ASSERT_TRUE(QDir().mkpath(path("elsewhere")));
    const QString namesake = path("elsewhere/shot.png");
    put(inbox, "the inbox picture");
    put(namesake, "the other picture");
    const QDateTime at(QDate(2026, 3, 1), QTime(9, 15, 42), Qt::UTC);
    const std::optional<QString> inboxBackup = EditorStore::backup(inbox, at);
    // One second later, because a backup's name holds the file name and the time but no folder. At
    // the same second the two would collide and this one be refused.
    const std::optional<QString> namesakeBackup = EditorStore::backup(namesake, at.addSecs(1));
    ASSERT_TRUE(inboxBackup && namesakeBackup);
    // Written directly, so it has no record beside it, and its name would fit either picture.
    const QString older = EditorStore::backupsFolder() + "/" + EditorStore::backupName(inbox, at.addDays(-1));
    put(older, "a backup kept before backups named their picture");

    ASSERT_TRUE(Trash::moveToTrash(inbox));
    EXPECT_FALSE(QFileInfo::exists(*inboxBackup));
    EXPECT_EQ(bytesOf(*namesakeBackup), "the other picture");
    EXPECT_EQ(bytesOf(older), "a backup kept before backups named their picture");
    // The record is a hidden file beside the backup, such as
    // .shot-2026-03-01T09-15-42Z.png.source.
    const auto record = [](const QString& backup) {
        return QFileInfo(backup).absolutePath() + "/." + QFileInfo(backup).fileName() + ".source";
    };
    EXPECT_FALSE(QFileInfo::exists(record(*inboxBackup))) << "its record went with it";
    EXPECT_TRUE(QFileInfo::exists(record(*namesakeBackup)));

    EditorStore::forget(namesake);
    EXPECT_FALSE(QFileInfo::exists(*namesakeBackup));
    EXPECT_TRUE(QFileInfo::exists(older));
}

TEST_F(Store, a_picture_that_leaves_takes_its_base_and_backups_along) {
    const QString picture = path("gone.png");
    const QString other = path("stays.png");
    for (const QString& file : {picture, other}) {
        put(file, "bytes");
        EditorStore::keepBase(test::plain(2, 2), file);
        EditorStore::backup(file);
    }
    EditorStore::forget(picture);
    const QStringList bases = QDir(EditorStore::basesFolder()).entryList(QDir::Files);
    // QDir::Files leaves hidden files out. The records beside the backups contain the same names
    // and would otherwise raise the count for stays- to 2.
    const QStringList backups = QDir(EditorStore::backupsFolder()).entryList(QDir::Files);
    EXPECT_FALSE(bases.contains(EditorStore::baseName(picture)));
    EXPECT_TRUE(bases.contains(EditorStore::baseName(other)));
    EXPECT_TRUE(backups.filter("gone-").isEmpty());
    EXPECT_EQ(backups.filter("stays-").size(), 1);
}

TEST_F(Store, a_picture_trashed_from_the_pictures_folder_takes_its_copies_along) {
    QObject context;
    EditorStore::forgetTrashedPictures(&context);
    QDir().mkpath(Inbox::folder());
    const QString inbox = Inbox::folder() + "/shot.png";
    const QString outside = path("outside.png");
    for (const QString& file : {inbox, outside}) {
        put(file, "bytes");
        EditorStore::keepBase(test::plain(2, 2), file);
    }
    // Both files are treated alike up to here, so the folder they lie in decides whether the base
    // goes.
    ASSERT_TRUE(Trash::moveToTrash(inbox));
    ASSERT_TRUE(Trash::moveToTrash(outside));
    const QStringList bases = QDir(EditorStore::basesFolder()).entryList(QDir::Files);
    EXPECT_FALSE(bases.contains(EditorStore::baseName(inbox)));
    EXPECT_TRUE(bases.contains(EditorStore::baseName(outside)));  // not ours to clear away
}

TEST_F(Store, a_picture_goes_through_marks_crop_undo_and_write_back_with_one_backup) {
    const QString picture = path("edit.png");
    ASSERT_FALSE(EditorStore::write(test::checkerboard(64), picture).has_value());
    std::optional<QImage> loaded = EditorStore::load(picture);
    ASSERT_TRUE(loaded.has_value());
    EditorStore::keepBase(*loaded, picture);
    EditorDocument document(*loaded);
    // A dot of width 24 at (32, 32) reaches 12 out. The square from 24 to 40 sampled below has its
    // corners about 11.3 from the centre, so it lies inside even if the dot is round.
    ToolStyle style = test::solid(Qt::red, 24);
    style.opacity = 0.5;
    style.blockSize = 8;
    auto mosaic = std::make_shared<MosaicMark>(std::vector<QPointF>{{32, 32}}, style, *document.pixelated(8), QSizeF(64, 64));
    document.add(mosaic);
    ASSERT_TRUE(document.crop(QRectF(0, 0, 40, 40)));
    document.undo();
    ASSERT_EQ(document.source().size(), QSize(64, 64));
    // Backed up before the write, while the file still holds the original bytes.
    ASSERT_TRUE(EditorStore::backup(picture).has_value());
    const std::optional<QImage> flat = EditorRenderer::flatten(document);
    ASSERT_TRUE(flat.has_value());
    ASSERT_FALSE(EditorStore::write(*flat, picture).has_value());

    const QImage written(picture);
    for (int y = 24; y < 40; ++y)
        for (int x = 24; x < 40; ++x) {
            const QColor c = test::at(written, x, y);
            EXPECT_TRUE(c != Qt::black && c != Qt::white) << x << "," << y;
        }
    EXPECT_EQ(QDir(EditorStore::backupsFolder()).entryList({"edit-*"}, QDir::Files).size(), 1);
}

// Written back, a picture keeps its depth (16-bit stays 16-bit), its colour profile or the
// lack of one, and its lack of alpha; the mark is in it.
TEST_F(Store, write_back_keeps_the_depth_and_the_colour_profile_of_the_file) {
    const struct {
        const char* name;
        QImage::Format format;
        std::optional<QColorSpace> profile;
    } cases[] = {
        {"deep.png", QImage::Format_RGBX64, std::nullopt},
        {"deep-alpha.png", QImage::Format_RGBA64, std::nullopt},
        {"plain.png", QImage::Format_RGB32, std::nullopt},
        {"wide.png", QImage::Format_RGB32, QColorSpace(QColorSpace::DisplayP3)},
        {"plain.jpg", QImage::Format_RGB32, std::nullopt},
        {"wide.jpg", QImage::Format_RGB32, QColorSpace(QColorSpace::DisplayP3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage original(64, 48, c.format);
        original.fill(QColor(40, 90, 160));
        if (c.profile)
            original.setColorSpace(*c.profile);
        const QString file = path(QString::fromUtf8(c.name));
        ASSERT_TRUE(original.save(file));
        // The file as read back is the measure, not original, since saving may already have
        // changed the format.
        const QImage before(file);

        const std::optional<QImage> loaded = EditorStore::load(file);
        ASSERT_TRUE(loaded.has_value());
        EditorDocument document(*loaded);
        document.add(std::make_shared<ShapeMark>(ShapeMark::Shape::rectangle, QRectF(8, 8, 20, 20),
                                                 test::solid(Qt::red, 4)));
        const std::optional<QImage> flat = EditorRenderer::flatten(document);
        ASSERT_TRUE(flat.has_value());
        ASSERT_FALSE(EditorStore::write(*flat, file).has_value());

        const QImage after(file);
        EXPECT_EQ(after.depth(), before.depth()) << "format " << before.format() << " became " << after.format();
        EXPECT_EQ(after.hasAlphaChannel(), before.hasAlphaChannel());
        // A missing profile must stay missing: gaining one would count as a change too.
        EXPECT_EQ(after.colorSpace().isValid(), before.colorSpace().isValid());
        if (before.colorSpace().isValid())
            EXPECT_EQ(after.colorSpace().primaries(), before.colorSpace().primaries());
        // pixelColor counts rows from the top and the mark from the bottom, so y 8 is row 39. The
        // point is the rectangle's corner, in the middle of its 4 wide stroke.
        EXPECT_NE(after.pixelColor(8, 48 - 1 - 8), before.pixelColor(8, 48 - 1 - 8)) << "the mark is not in it";
    }
}

} // namespace
} // namespace quillane
