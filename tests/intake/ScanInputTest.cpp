// What recognition reads of a picture file: only regular files, within the pixel bound of a
// copied picture, upright, fitted within 1600 pixels.
#include "intake/ScanInput.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillane;

namespace {

class ScanInputTest : public ::testing::Test {
protected:
    // A name used again overwrites the earlier file, as the fitting test does with each of its
    // cases.
    QUrl saved(const QString& name, const QImage& picture, const char* format = "PNG") {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(picture.save(path, format)) << name.toStdString();
        return QUrl::fromLocalFile(path);
    }

    // A new QImage holds uninitialised memory, so it is filled before use.
    static QImage plain(QSize size, QImage::Format format = QImage::Format_RGB32) {
        QImage picture(size, format);
        picture.fill(Qt::white);
        return picture;
    }

    // Takes the files, FIFO and links away with it when the fixture ends, so tests cannot meet
    // each other's files.
    QTemporaryDir folder;
};

} // namespace

TEST_F(ScanInputTest, APictureIsFittedWithin1600Pixels) {
    // The longer side is brought down to 1600 and the other keeps the proportion: 1000 × 4000 is
    // scaled by 0.4 to 400 × 1600. A picture already within the bound keeps its size and is not
    // enlarged.
    const struct {
        QSize stored;
        QSize read;
    } cases[] = {{{1600, 1000}, {1600, 1000}},
                 {{800, 600}, {800, 600}},
                 {{3200, 800}, {1600, 400}},
                 {{1000, 4000}, {400, 1600}}};
    for (const auto& c : cases) {
        const std::optional<QImage> read = ScanInput::read(saved("fit.png", plain(c.stored)));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->size(), c.read) << c.stored.width() << "x" << c.stored.height();
    }
}

TEST_F(ScanInputTest, APictureIsTurnedTheWayItsFileSays) {
    const QString path = folder.filePath("turned.jpg");
    QImageWriter writer(path, "jpeg");
    // For JPEG the turn is stored as orientation metadata while the pixels stay 400 × 100, so the
    // upright size of 100 × 400 comes out only if the reader applies it.
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(plain({400, 100})));
    const std::optional<QImage> read = ScanInput::read(QUrl::fromLocalFile(path));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->size(), QSize(100, 400));
}

// One bit a pixel keeps these large pictures small on disk and in memory.
TEST_F(ScanInputTest, PicturesOverEightyMillionPixelsAreNotRead) {
    // 8000 × 10000 is exactly 80,000,000 pixels and still read; one column more makes 80,010,000
    // and is refused. At one bit a pixel each takes about 10 MB in memory.
    EXPECT_TRUE(ScanInput::read(saved("at bound.png", plain({8000, 10000}, QImage::Format_Mono)))
                    .has_value());
    EXPECT_FALSE(ScanInput::read(saved("over bound.png", plain({8001, 10000}, QImage::Format_Mono)))
                     .has_value());
}

TEST_F(ScanInputTest, OnlyRegularFilesAreRead) {
    const QString fifo = folder.filePath("x.png");
    // Mode 0600 lets the owner read it, so a refusal comes from the kind of file and not from its
    // permissions.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString directory = folder.filePath("folder.png");
    ASSERT_TRUE(QDir().mkdir(directory));
    const QString linkToFifo = folder.filePath("link.png");
    ASSERT_EQ(
        ::symlink(QFile::encodeName(fifo).constData(), QFile::encodeName(linkToFifo).constData()),
        0);
    const QUrl regular = saved("regular.png", plain({20, 20}));
    const QString linkToRegular = folder.filePath("link to regular.png");
    ASSERT_EQ(::symlink(QFile::encodeName(regular.toLocalFile()).constData(),
                        QFile::encodeName(linkToRegular).constData()),
              0);

    // A reader of the FIFO would wait for a writer for ever; none comes.
    EXPECT_FALSE(ScanInput::read(QUrl::fromLocalFile(fifo)).has_value());
    // What a link points to decides: this one is refused for its FIFO, while the link to the
    // regular picture below is read.
    EXPECT_FALSE(ScanInput::read(QUrl::fromLocalFile(linkToFifo)).has_value());
    EXPECT_FALSE(ScanInput::read(QUrl::fromLocalFile(directory)).has_value());
    // A character device that never comes to an end, so reading it whole would not finish.
    EXPECT_FALSE(ScanInput::read(QUrl::fromLocalFile("/dev/zero")).has_value());
    EXPECT_TRUE(ScanInput::read(regular).has_value());
    EXPECT_TRUE(ScanInput::read(QUrl::fromLocalFile(linkToRegular)).has_value());
}

TEST_F(ScanInputTest, WhatDoesNotDecodeIsNotRead) {
    QFile garbage(folder.filePath("garbage.png"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // The name says PNG but the bytes carry no PNG signature, so a suffix alone must not be
    // enough.
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    EXPECT_FALSE(ScanInput::read(QUrl::fromLocalFile(garbage.fileName())).has_value());
    EXPECT_FALSE(ScanInput::read(QUrl::fromLocalFile(folder.filePath("missing.png"))).has_value());
    // A URL that is not a local file has no path to open.
    EXPECT_FALSE(
        ScanInput::read(QUrl(QStringLiteral("https://example.org/picture.png"))).has_value());
}
