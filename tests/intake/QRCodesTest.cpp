/*
 * Checks how the text of a QR code turns into a link and which codes are found in a picture file.
 * The link tests hand strings straight to QRCodes::link and compare the optional URL that comes
 * back. The detection tests draw codes, save them as PNG files in a temporary folder and pass the
 * file's URL to QRCodes::detect, so reading the file from disk is covered as well.
 */
#include "intake/QRCodes.h"
#include "support/PictureFixtures.h"

#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::test;

TEST(QRCodes, WhichPayloadsAreLinks) {
    const struct {
        const char* name;
        QString payload;
        std::optional<QUrl> link;
    } cases[] = {
        {"https with white space around", " \n https://example.org/a?b=c \r\n",
         QUrl("https://example.org/a?b=c")},
        {"scheme in capitals", "HTTPS://example.org/Path", QUrl("HTTPS://example.org/Path")},
        {"http", "http://example.org", QUrl("http://example.org")},
        {"ftp counts", "ftp://example.org/file.txt", QUrl("ftp://example.org/file.txt")},
        {"mailto", "mailto:someone@example.org", QUrl("mailto:someone@example.org")},
        {"file", "file:///home/someone/notes.txt", QUrl("file:///home/someone/notes.txt")},
        {"two lines", "https://example.org\nhttps://example.com", std::nullopt},
        {"two lines by CR LF", "https://example.org\r\nhttps://example.com", std::nullopt},
        {"a host name without a scheme", "example.org", std::nullopt},
        {"a scheme outside the table", "javascript:alert(1)", std::nullopt},
        {"another scheme outside", "smb://server/share", std::nullopt},
        {"Wi-Fi settings", "WIFI:S:HomeNet;T:WPA;P:secret;;", std::nullopt},
        {"plain words", "just some words", std::nullopt},
        {"empty", "", std::nullopt},
        {"2048 characters", "https://example.org/" + QString(2048 - 20, 'a'),
         QUrl("https://example.org/" + QString(2048 - 20, 'a'))},
        {"2049 characters", "https://example.org/" + QString(2049 - 20, 'a'), std::nullopt},
        // Characters, not UTF-16 units: 2048 flags are 8192 units.
        {"2048 characters of four units each",
         "https://example.org/#" + QString::fromUtf8("🇫🇷").repeated(2048 - 21),
         QUrl("https://example.org/#" + QString::fromUtf8("🇫🇷").repeated(2048 - 21))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QRCodes::link(c.payload), c.link) << c.name;
}

// QUrl lowers the case of scheme and host by itself, so a change of case made before parsing would
// show only in the path and what follows it.
TEST(QRCodes, TheLinkKeepsThePathAsWritten) {
    const std::optional<QUrl> link =
        QRCodes::link(QStringLiteral("HTTPS://example.org/CaseKept?Q=1"));
    // The checks below read through the optional, which must not be empty by then.
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->path(), "/CaseKept");
    EXPECT_EQ(link->query(), "Q=1");
}

TEST(QRCodes, DetectsTheTextCodesOfAPictureFile) {
    const QTemporaryDir folder;
    // Runs while the table below is being built, so the pictures are on disk before the first
    // detect. It uses EXPECT because ASSERT returns without a value and cannot stand in a lambda
    // that returns a URL.
    const auto saved = [&](const char* name, const QImage& picture) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(picture.save(path, "PNG"));
        return QUrl::fromLocalFile(path);
    };
    // The binary payload is given its length, 4, because its first byte is zero and a plain C
    // string would end there.
    const struct {
        const char* name;
        QUrl picture;
        QStringList payloads;
    } cases[] = {
        {"two codes",
         saved("two.png", codesSideBySide({qrCode("left code", 200), qrCode("right code", 200)})),
         {"left code", "right code"}},
        {"one code twice",
         saved("twice.png", codesSideBySide({qrCode("again", 200), qrCode("again", 200)})),
         {"again", "again"}},
        {"binary content is skipped",
         saved("binary.png", codesSideBySide({binaryQrCode(std::string("\x00\xff\x10\x80", 4), 200),
                                              qrCode("kept", 200)})),
         {"kept"}},
        {"payloads are not trimmed",
         saved("spaces.png", codesSideBySide({qrCode("  padded \n", 200)})),
         {"  padded \n"}},
        {"no code", saved("none.png", codesSideBySide({})), {}},
        {"a missing file", QUrl::fromLocalFile(folder.filePath("missing.png")), {}},
    };
    for (const auto& c : cases) {
        // Sorting both lists leaves the order of detection out of the comparison but keeps the
        // count: "again" drawn twice has to be found twice.
        QStringList found = QRCodes::detect(c.picture);
        found.sort();
        QStringList expected = c.payloads;
        expected.sort();
        EXPECT_EQ(found, expected) << c.name << ": " << found.join(" | ").toStdString();
    }
}

// A screenshot is larger than 1600 pixels: it is read at 1600, where a code of a fair size
// still reads.
TEST(QRCodes, ALargePictureIsReadAt1600Pixels) {
    const QTemporaryDir folder;
    QImage screen(3200, 1800, QImage::Format_RGB32);
    screen.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so the painting is finished before
    // the picture is saved. Fitting 3200 × 1800 within 1600 halves both sides, which leaves a code
    // of 500 pixels about 250 to be read by.
    QPainter(&screen).drawImage(2000, 600, qrCode("https://example.org/screen", 500));
    const QString path = folder.filePath("screen.png");
    ASSERT_TRUE(screen.save(path, "PNG"));
    EXPECT_EQ(QRCodes::detect(QUrl::fromLocalFile(path)),
              QStringList{"https://example.org/screen"});
}
