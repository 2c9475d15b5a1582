// How a copy becomes a payload, on real files and real picture bytes (no display needed).
#include "ClipboardTestSupport.h"

#include "intake/ClipboardFiles.h"
#include "intake/ClipboardPicture.h"
#include "intake/ClipboardText.h"
#include "intake/ImageFileHanging.h"
#include "intake/Inbox.h"
#include "platform/Defaults.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace quillane;

// --- Pictures ---

TEST(ClipboardPictureBounds, PixelLimitIsReadFromTheHeader) {
    // 1-bit pictures keep these sizes cheap to make and to check.
    QImage accepted(10'000, 8'000, QImage::Format_Mono);
    // A new QImage has uninitialised pixels. Filling it gives defined content that also compresses
    // to very little.
    accepted.fill(0);
    QImage tooMany(10'000, 8'001, QImage::Format_Mono);
    tooMany.fill(0);
    // 10,000 by 8,000 is exactly 80,000,000 pixels and is accepted; one more row makes 80,010,000
    // and is refused. Both blank pictures encode far below the byte cap, so the pixel count alone
    // decides.
    EXPECT_TRUE(ClipboardPicture::png(test::encoded(accepted, "PNG"), ClipboardPicture::pngType));
    EXPECT_FALSE(ClipboardPicture::png(test::encoded(tooMany, "PNG"), ClipboardPicture::pngType));
}

TEST(ClipboardPictureBounds, PngOfExactlyTheCapIsKeptOneByteMoreIsNot) {
    const QByteArray atCap = test::pngOfSize(16'777'216);
    ASSERT_EQ(atCap.size(), 16'777'216);
    const auto kept = ClipboardPicture::png(atCap, ClipboardPicture::pngType);
    ASSERT_TRUE(kept.has_value()) << "a valid PNG of exactly 16,777,216 bytes";
    // Compared inside EXPECT_TRUE so that a failure does not print 16 MB of data.
    EXPECT_TRUE(*kept == atCap) << "PNG data is kept byte for byte";

    EXPECT_FALSE(ClipboardPicture::png(test::pngOfSize(16'777'217), ClipboardPicture::pngType));
    // The log line shows that the size caused the refusal, and not a failure to decode.
    EXPECT_TRUE(test::logLines().contains("Picture skipped: 16777217 bytes is over the 16777216 cap"));
}

TEST(ClipboardPictureBounds, DataThatDoesNotDecodeIsNoPicture) {
    const QByteArray png = test::encoded(test::sampleImage(40, 40), "PNG");
    // The first half still holds a complete PNG header, so reading the header is not enough to
    // turn this data down: the pixels have to be decoded.
    const QByteArray truncated = png.left(png.size() / 2);
    EXPECT_FALSE(ClipboardPicture::png(truncated, ClipboardPicture::pngType));
    EXPECT_FALSE(ClipboardPicture::png("not a picture", ClipboardPicture::jpegType));
    EXPECT_FALSE(ClipboardPicture::png({}, ClipboardPicture::tiffType));
}

TEST(ClipboardPictureBounds, JpegIsEncodedAnewAsPng) {
    const QImage source = test::sampleImage(32, 16);
    const auto png = ClipboardPicture::png(test::encoded(source, "JPEG"), ClipboardPicture::jpegType);
    ASSERT_TRUE(png.has_value());
    EXPECT_TRUE(png->startsWith("\x89PNG"));
    // Only the size is compared, since JPEG does not keep exact pixel values.
    EXPECT_EQ(QImage::fromData(*png).size(), source.size());
}

// Month, day, hour, minute and second are all single digits here, so each one shows its leading
// zero. The time is written with dots, as the stamp goes into file names.
TEST(ClipboardPictureStamp, IsTheFixedPatternWhateverTheLocale) {
    const QDateTime at(QDate(2026, 3, 7), QTime(9, 5, 4));
    EXPECT_EQ(ClipboardPicture::stamp(at), "2026-03-07 at 09.05.04");
}

// --- Text ---

struct CodeCase {
    const char* text;
    bool isCode;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// CodeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CodeCase& codeCase, std::ostream* out) { *out << '"' << codeCase.text << '"'; }

class ClipboardTextCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ClipboardTextCode, MarkersMakeCode) {
    EXPECT_EQ(ClipboardText::looksLikeCode(QString::fromUtf8(GetParam().text)), GetParam().isCode)
        << GetParam().text;
}

// The pairs mark the borders: "call();" is code but "call()" is not, and a semicolon or colon in
// the middle of a line is not enough. A line break or a lone brace is.
INSTANTIATE_TEST_SUITE_P(, ClipboardTextCode,
                         ::testing::Values(CodeCase{"a plain sentence.", false},
                                           CodeCase{"two\nlines", true},
                                           CodeCase{"call();", true},
                                           CodeCase{"x => x + 1", true},
                                           CodeCase{"std::string", true},
                                           CodeCase{"</p>", true},
                                           CodeCase{"{", true},
                                           CodeCase{"call()", false},
                                           CodeCase{"a = b; c: d", false}));

// --- Files ---

struct PathCase {
    QString text;
    std::optional<QString> path;
};

// The result is a plain local path: percent escapes are decoded, outer blanks trimmed, a leading
// tilde becomes the home folder and the host localhost is dropped. Blank text gives no path, not
// an empty one.
TEST(ClipboardFileNames, TextBecomesAPath) {
    const QString home = QDir::homePath();
    const QList<PathCase> cases{
        {"file:///tmp/a%20b.txt", "/tmp/a b.txt"},
        {" \t/tmp/plain \t", "/tmp/plain"},
        {"~/notes.txt", home + "/notes.txt"},
        {"~", home},
        {"file://localhost/tmp/x", "/tmp/x"},
        {"", std::nullopt},
        {" \t ", std::nullopt},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(ClipboardFiles::fileURL(c.text), c.path) << c.text.toStdString();
}

TEST(ClipboardFileNames, BothListFormatsAreRead) {
    const QByteArray uriList = "# comment\r\nfile:///one\r\n\r\nfile:///two\r\n";
    // Comment lines and empty lines of the URI list are skipped. In the second list the first line
    // is the action and not a file, so it yields no path. "/one" stays twice because filePayload
    // is what removes repeats.
    EXPECT_EQ(ClipboardFiles::candidates(uriList, "cut\nfile:///three\nfile:///one"),
              (QStringList{"/one", "/two", "/three", "/one"}))
        << "the URI list first, then the file manager's list, repeats kept";
    EXPECT_EQ(ClipboardFiles::candidates({}, "file:///no-action-line"), QStringList{})
        << "a file manager list must say copy or cut";
}

class ClipboardFileCards : public ::testing::Test {
protected:
    void SetUp() override {
        // A picture left from an earlier test would take the plain name and force the next copy
        // onto a stamped one, so each test starts with a fresh folder.
        QDir(Inbox::folder()).removeRecursively();
        Inbox::prepare();
    }
    // These settings outlast a test; a limit of 1 or a switch left off would change what the next
    // test gets.
    void TearDown() override {
        Defaults::shared().remove(ImageFileHanging::enabledKey);
        Defaults::shared().remove(ImageFileHanging::limitKey);
    }

    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = place.filePath(name);
        test::writeFile(path, bytes);
        return path;
    }

    // Keeps order and repeats as given, so an expected payload also checks the order of the files.
    static QList<QUrl> urls(const QStringList& paths) {
        QList<QUrl> result;
        for (const QString& path : paths)
            result.append(QUrl::fromLocalFile(path));
        return result;
    }

    QTemporaryDir place;
};

// A single picture file is copied into the inbox under its own name, readable and writable by the
// owner only. The card points at that copy and not at the source.
TEST_F(ClipboardFileCards, SinglePictureFileHangsAsAPrivateCopy) {
    const QByteArray png = test::encoded(test::sampleImage(), "PNG");
    const QString source = file("holiday.png", png);

    const auto first = ClipboardFiles::filePayload({source});
    ASSERT_TRUE(first && first->asImage());
    const QString copy = first->asImage()->url.toLocalFile();
    EXPECT_EQ(copy, Inbox::folder() + "/holiday.png");
    EXPECT_EQ(test::contentsOf(copy), png);
    EXPECT_EQ(test::modeOf(copy), 0600);

    // Copied again while its copy is still there: a stamped name, the first copy untouched.
    const auto second = ClipboardFiles::filePayload({source});
    ASSERT_TRUE(second && second->asImage());
    const QString again = QFileInfo(second->asImage()->url.toLocalFile()).fileName();
    // The moment of copying is not known here, so only the form is checked; "holiday 2026-03-07 at
    // 09.05.04.png" would match.
    EXPECT_TRUE(QRegularExpression("^holiday \\d{4}-\\d\\d-\\d\\d at \\d\\d\\.\\d\\d\\.\\d\\d\\.png$")
                    .match(again)
                    .hasMatch())
        << again.toStdString();
}

TEST_F(ClipboardFileCards, SizeLimitAndSwitchDecideBetweenPictureAndFile) {
    // The limit counts units of 1,048,576 bytes, so with a limit of 1 a file of exactly that size
    // is still a picture and one byte more makes it a file card. Failing the picture rules never
    // loses the copy: the file hangs where it lies.
    Defaults::shared().set(ImageFileHanging::limitKey, 1);
    const QString atLimit = file("at.png", test::pngOfSize(1'048'576));
    const QString overLimit = file("over.png", test::pngOfSize(1'048'577));
    const QString empty = file("empty.png", {});
    const QString notAPicture = file("named-like-one.png", "just some words");

    EXPECT_TRUE(ClipboardFiles::filePayload({atLimit})->asImage());
    EXPECT_EQ(ClipboardFiles::filePayload({overLimit}), Payload::file(urls({overLimit})));
    EXPECT_EQ(ClipboardFiles::filePayload({empty}), Payload::file(urls({empty})));
    EXPECT_EQ(ClipboardFiles::filePayload({notAPicture}), Payload::file(urls({notAPicture})))
        << "a file named like a picture that does not read as one is a file card";

    Defaults::shared().set(ImageFileHanging::enabledKey, false);
    const QString small = file("small.png", "tiny");
    EXPECT_EQ(ClipboardFiles::filePayload({small}), Payload::file(urls({small})));
}

TEST_F(ClipboardFileCards, OtherFilesHangWhereTheyLieInOrderWithoutRepeats) {
    const QString text = file("readme.txt", "words");
    const QString picture = file("p.png", "png-ish");
    const QString folder = place.filePath("sub");
    QDir().mkpath(folder);
    const QString missing = place.filePath("gone.txt");

    EXPECT_EQ(ClipboardFiles::filePayload({text}), Payload::file(urls({text})));
    // The missing file is dropped and the second mention of the picture removed, with the first
    // one keeping its place. A folder counts like any other file.
    EXPECT_EQ(ClipboardFiles::filePayload({picture, missing, folder, text, picture}),
              Payload::file(urls({picture, folder, text})));
    // When none of the paths exists there is no payload at all, rather than one with an empty
    // list.
    EXPECT_FALSE(ClipboardFiles::filePayload({missing}).has_value());
    EXPECT_TRUE(test::picturesFolderEntries().isEmpty()) << "only a single picture is copied";
}

TEST_F(ClipboardFileCards, OwnPicturesAreToldApartFromOthers) {
    const QString own = Inbox::folder() + "/Clipboard 2026-01-01 at 10.00.00.png";
    test::writeFile(own, "own");
    const QString other = file("other.txt", "other");
    const QString missing = place.filePath("missing.txt");

    // Missing paths do not count against the answer, but at least one existing path is needed, and
    // a single file from elsewhere makes it false. The bytes of the own file are no real picture,
    // so its content plays no part.
    EXPECT_TRUE(ClipboardFiles::isOwnPictureCopy({own, missing}));
    EXPECT_FALSE(ClipboardFiles::isOwnPictureCopy({own, other}));
    EXPECT_FALSE(ClipboardFiles::isOwnPictureCopy({missing}));
    EXPECT_FALSE(ClipboardFiles::isOwnPictureCopy({}));
    // A mixed list hangs the others only.
    EXPECT_EQ(ClipboardFiles::filePayload({own, other}), Payload::file(urls({other})));
}

// The watcher looks at copied paths on the main thread. Opening a named pipe waits for a
// writer that may never come, so the paths are only looked at, never opened.
TEST_F(ClipboardFileCards, CopiedPathsAreNeverOpened) {
    // The second name ends in .png to take the route of a single picture file, whose content would
    // normally be read.
    for (const char* name : {"pipe", "pipe.png"}) {
        const QString pipe = place.filePath(QString::fromUtf8(name));
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0) << name;
        std::promise<std::pair<bool, std::optional<Payload>>> answer;
        std::future<std::pair<bool, std::optional<Payload>>> answered = answer.get_future();
        // The calls run on their own thread, so that one stuck in open() shows up as a timeout and
        // does not hang the test program.
        std::thread watcher([&] {
            answer.set_value({ClipboardFiles::isOwnPictureCopy({pipe}),
                              ClipboardFiles::filePayload({pipe})});
        });
        const bool inTime = answered.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        if (!inTime) {
            // Let a blocked open go on, so that the thread can end.
            const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            // A non-blocking open for writing fails when nobody has the pipe open for reading, so
            // there may be no descriptor to close.
            if (writer >= 0)
                ::close(writer);
        }
        // Joined before the assertion below, because a failed ASSERT returns from the test, and
        // destroying a thread that is still joinable ends the program.
        watcher.join();
        ASSERT_TRUE(inTime) << name << " was opened";
        const auto [own, payload] = answered.get();
        EXPECT_FALSE(own) << name;
        // Even the pipe named like a picture becomes a file card that points at the pipe itself.
        EXPECT_EQ(payload, Payload::file(urls({pipe}))) << name;
    }
    EXPECT_TRUE(test::picturesFolderEntries().isEmpty());
}
