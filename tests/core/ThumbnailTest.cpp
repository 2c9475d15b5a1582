/*
 * Checks that makeThumbnail fits pictures and recordings into a given side length, stands them
 * upright, and gives none for files it cannot read. The tests write files into a scratch folder,
 * make a thumbnail at 320 and sample its colours. Sources are red on the left and blue on the
 * right, so two samples tell which way up the result is. Recordings are made with ffmpeg when a
 * test runs, and those tests are skipped where it is not installed.
 */
#include "core/Thumbnail.h"
#include "support/TempHome.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace quillane;

namespace {

QString scratch(const QString& name) {
    const QString folder = test::TempHome::current().path() + "/thumbnails";
    QDir().mkpath(folder);
    return folder + "/" + name;
}

// Red on the left half, blue on the right: any turn or mirror shows in the corners.
QImage halves(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, Qt::red);
    // Takes the rest of the width, so an odd one leaves no unpainted column: 5 splits into 2 and
    // 3. A new QImage is not cleared, and a gap would show random pixels.
    painter.fillRect(width / 2, 0, width - width / 2, height, Qt::blue);
    return image;
}

enum class Hue { red, blue, green, other };

// fx and fy run from 0 to 1 across the picture; scaling by width - 1 keeps 1 on the last pixel. At
// width 320, 0.1 reads column 31.
Hue hueAt(const QImage& image, double fx, double fy) {
    const QColor c = image.pixelColor(int(fx * (image.width() - 1)), int(fy * (image.height() - 1)));
    // Bounds instead of exact colours, since JPEG and video coding shift them. Green has the lower
    // bound because ffmpeg's green is half bright, about 128.
    if (c.red() > 180 && c.green() < 80 && c.blue() < 80)
        return Hue::red;
    if (c.blue() > 180 && c.red() < 80 && c.green() < 80)
        return Hue::blue;
    if (c.green() > 100 && c.red() < 80 && c.blue() < 80)
        return Hue::green;
    return Hue::other;
}

// A JPEG carrying an Exif orientation tag, built by hand so no tool is needed: an APP1
// segment right after the start-of-image marker, holding one big-endian IFD entry.
QByteArray jpegWithOrientation(const QImage& image, quint16 orientation) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    // The lengths are spelled out because these bytes contain zeros, which would end a plain C
    // string. The offset 8 places the entry list right after this header. The orientation fills
    // the first two bytes of a four-byte value field, hence the padding.
    const QByteArray tiff = QByteArray("MM\x00\x2A\x00\x00\x00\x08", 8) +
                            QByteArray("\x00\x01", 2) +                 // one entry
                            QByteArray("\x01\x12\x00\x03", 4) +         // Orientation, SHORT
                            QByteArray("\x00\x00\x00\x01", 4) +         // count 1
                            QByteArray(1, char(orientation >> 8)) + QByteArray(1, char(orientation)) +
                            QByteArray(2, '\0') +                       // value padding
                            QByteArray(4, '\0');                        // no next IFD
    const QByteArray payload = QByteArray("Exif\x00\x00", 6) + tiff;
    // A segment's length counts its own two bytes but not the marker: 26 bytes of TIFF data and 6
    // of Exif header make 32, so 34 is written.
    const int length = payload.size() + 2;
    const QByteArray segment = QByteArray("\xFF\xE1", 2) + QByteArray(1, char(length >> 8)) +
                               QByteArray(1, char(length & 0xFF)) + payload;
    return jpeg.left(2) + segment + jpeg.mid(2);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QString ffmpeg() { return QStandardPaths::findExecutable("ffmpeg"); }

// One second at 10 frames a second: the first frame red | blue, every later one green.
bool makeRecording(const QString& path, const QStringList& extraOutputOptions = {}) {
    const QString source = "color=c=red:s=640x360:r=10:d=1[bg];color=c=blue:s=320x360:r=10:d=1[fg];"
                           "[bg][fg]overlay=x=320[out0]";
    // At 10 frames a second, frame 0 stands at 0 s and frame 1 at 0.1 s, so the filled green box
    // covers everything from the second frame on.
    QStringList arguments{"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", source,
                          "-vf", "drawbox=c=green:t=fill:enable='gte(t,0.1)'", "-pix_fmt", "yuv420p"};
    arguments << extraOutputOptions << path;
    QProcess process;
    process.start(ffmpeg(), arguments);
    // False when ffmpeg does not start, runs past 60 seconds, fails, or leaves no file.
    return process.waitForFinished(60000) && process.exitCode() == 0 && QFile::exists(path);
}

// The same recording re-wrapped with a display matrix that turns it a quarter counter-clockwise.
bool makeTurnedRecording(const QString& path) {
    const QString plain = path + ".plain.mp4";
    if (!makeRecording(plain))
        return false;
    QProcess process;
    // Copying the streams leaves the stored frames at 640 by 360; just the turn is added, for the
    // reader to apply.
    process.start(ffmpeg(), {"-hide_banner", "-loglevel", "error", "-y", "-i", plain, "-c", "copy",
                             "-metadata:s:v:0", "rotate=90", path});
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave the test running.
#define REQUIRE_FFMPEG()                                                                           \
    if (ffmpeg().isEmpty())                                                                        \
    GTEST_SKIP() << "ffmpeg is not installed; the recording thumbnails need it to make a movie"

} // namespace

struct SizeCase {
    const char* name;
    int width;
    int height;
    const char* format;
    QSize expected;
};

class ThumbnailSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ThumbnailSize, FitsTheLargerSideAndNeverEnlarges) {
    const SizeCase c = GetParam();
    const QString path = scratch(QString::fromLatin1(c.name));
    ASSERT_TRUE(halves(c.width, c.height).save(path, c.format));
    const std::optional<QImage> thumb = makeThumbnail(path, 320);
    ASSERT_TRUE(thumb.has_value());
    EXPECT_EQ(thumb->size(), c.expected);
    EXPECT_EQ(thumb->devicePixelRatio(), 1.0);
    EXPECT_EQ(hueAt(*thumb, 0.1, 0.5), Hue::red);
    EXPECT_EQ(hueAt(*thumb, 0.9, 0.5), Hue::blue);
}

// The larger side becomes 320 and the other follows: 6000 by 4000 gives 4000 * 320 / 6000 = 213.3,
// kept as 213. The last two are already small enough and keep their size. Test names may not
// contain a dot, so the part before it is used.
INSTANTIATE_TEST_SUITE_P(
    Pictures, ThumbnailSize,
    ::testing::Values(SizeCase{"wide.png", 4000, 1000, "PNG", {320, 80}},
                      SizeCase{"tall.jpg", 1000, 4000, "JPEG", {80, 320}},
                      SizeCase{"big.jpg", 6000, 4000, "JPEG", {320, 213}},
                      SizeCase{"exact.png", 320, 200, "PNG", {320, 200}},
                      SizeCase{"small.png", 120, 60, "PNG", {120, 60}}),
    [](const auto& info) { return QString::fromLatin1(info.param.name).section('.', 0, 0).toStdString(); });

struct OrientationCase {
    quint16 orientation;
    QSize expected;
    // Colours at the two ends of the upright picture: left/right, or top/bottom when turned.
    Hue first;
    Hue second;
    bool turned;
};

class ThumbnailOrientation : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(ThumbnailOrientation, StandsThePhotoUpright) {
    const OrientationCase c = GetParam();
    const QString path = scratch(QString("photo-%1.jpg").arg(c.orientation));
    // The stored pixels are 800 by 400 in every case, and only the tag differs. Orientations 6 and
    // 8 swap the sides, so the result is 160 by 320 instead of 320 by 160.
    writeFile(path, jpegWithOrientation(halves(800, 400), c.orientation));
    const std::optional<QImage> thumb = makeThumbnail(path, 320);
    ASSERT_TRUE(thumb.has_value());
    EXPECT_EQ(thumb->size(), c.expected);
    if (c.turned) {
        EXPECT_EQ(hueAt(*thumb, 0.5, 0.1), c.first);
        EXPECT_EQ(hueAt(*thumb, 0.5, 0.9), c.second);
    } else {
        EXPECT_EQ(hueAt(*thumb, 0.1, 0.5), c.first);
        EXPECT_EQ(hueAt(*thumb, 0.9, 0.5), c.second);
    }
}

// Orientation 6: shown turned a quarter clockwise (the left edge on top); 8: counter-clockwise.
INSTANTIATE_TEST_SUITE_P(Exif, ThumbnailOrientation,
                         ::testing::Values(OrientationCase{1, {320, 160}, Hue::red, Hue::blue, false},
                                           OrientationCase{3, {320, 160}, Hue::blue, Hue::red, false},
                                           OrientationCase{6, {160, 320}, Hue::red, Hue::blue, true},
                                           OrientationCase{8, {160, 320}, Hue::blue, Hue::red, true}),
                         [](const auto& info) {
                             return "Orientation" + std::to_string(info.param.orientation);
                         });

TEST(Thumbnail, UnreadableFilesGiveNone) {
    writeFile(scratch("garbage.png"), QByteArray("this is not a picture at all"));
    writeFile(scratch("empty.jpg"), QByteArray());
    writeFile(scratch("fake.mp4"), QByteArray(4096, 'x'));
    // Named pipes answer at once instead of blocking the reading thread for ever.
    for (const char* name : {"pipe.png", "pipe.mp4"})
        ASSERT_EQ(::mkfifo(QFile::encodeName(scratch(name)).constData(), 0600), 0) << name;
    // missing.png was never written. A pipe nobody writes to would show up as a hang here, not as
    // a failed check.
    for (const char* name : {"missing.png", "garbage.png", "empty.jpg", "fake.mp4", "pipe.png", "pipe.mp4"})
        EXPECT_FALSE(makeThumbnail(scratch(name), 320).has_value()) << name;
}

TEST(Thumbnail, RecordingShowsItsFirstFrameWhateverTheExtensionCase) {
    REQUIRE_FFMPEG();
    for (const QString& name : {QString("clip.mp4"), QString("CLIP.MP4"), QString("Clip.Mov")}) {
        // Where the file system ignores case, the first two names are one file. The loop still
        // holds, since each recording overwrites the last and is read before the next is made.
        const QString path = scratch(name);
        ASSERT_TRUE(makeRecording(path)) << "ffmpeg could not make " << name.toStdString();
        const std::optional<QImage> thumb = makeThumbnail(path, 320);
        ASSERT_TRUE(thumb.has_value()) << name.toStdString();
        EXPECT_EQ(thumb->size(), QSize(320, 180)) << name.toStdString();
        // Red | blue is frame zero only; a later frame would be green.
        EXPECT_EQ(hueAt(*thumb, 0.1, 0.5), Hue::red) << name.toStdString();
        EXPECT_EQ(hueAt(*thumb, 0.9, 0.5), Hue::blue) << name.toStdString();
    }
}

TEST(Thumbnail, RecordingFollowsItsDisplayMatrix) {
    REQUIRE_FFMPEG();
    const QString path = scratch("turned.mp4");
    ASSERT_TRUE(makeTurnedRecording(path));
    const std::optional<QImage> thumb = makeThumbnail(path, 320);
    ASSERT_TRUE(thumb.has_value());
    // 640 by 360 turned is 360 by 640, and halving it gives 180 by 320.
    EXPECT_EQ(thumb->size(), QSize(180, 320));
    // A quarter turn counter-clockwise brings the right (blue) half to the top.
    EXPECT_EQ(hueAt(*thumb, 0.5, 0.1), Hue::blue);
    EXPECT_EQ(hueAt(*thumb, 0.5, 0.9), Hue::red);
}

TEST(Thumbnail, WorkerThreadsGiveTheSamePictures) {
    REQUIRE_FFMPEG();
    const QString movie = scratch("worker.mp4");
    ASSERT_TRUE(makeRecording(movie));
    const QString photo = scratch("worker.jpg");
    writeFile(photo, jpegWithOrientation(halves(2000, 1000), 6));
    const QImage expectedMovie = makeThumbnail(movie, 320).value_or(QImage());
    const QImage expectedPhoto = makeThumbnail(photo, 320).value_or(QImage());
    ASSERT_FALSE(expectedMovie.isNull());
    ASSERT_FALSE(expectedPhoto.isNull());

    constexpr int runs = 16;
    // Sized up front, so each thread writes its own element and nothing moves or needs a lock.
    std::vector<std::optional<QImage>> results(runs);
    std::vector<std::thread> threads;
    for (int i = 0; i < runs; ++i)
        threads.emplace_back([&, i] { results[i] = makeThumbnail(i % 2 ? movie : photo, 320); });
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < runs; ++i) {
        const std::optional<QImage>& result = results[i];
        ASSERT_TRUE(result.has_value()) << "run " << i;
        // Both sides get one format, as images with equal pixels but different formats may not
        // compare equal.
        EXPECT_EQ(result->convertToFormat(QImage::Format_RGB32),
                  (i % 2 ? expectedMovie : expectedPhoto).convertToFormat(QImage::Format_RGB32))
            << "run " << i;
    }
}
