// Tesseract on pictures drawn here: lines, boxes, Chinese without the spaces Tesseract puts
// between its characters, and columns whose lines Tesseract runs together across the gutter.
#include "platform/TextEngine.h"
#include "support/PictureFixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using namespace quillane;
using namespace quillane::test;

namespace {

const QStringList bothLanguages{QStringLiteral("zh-Hans"), QStringLiteral("en-US")};

QStringList textsOf(const QList<TextEngine::Line>& lines) {
    QStringList texts;
    for (const TextEngine::Line& line : lines)
        texts.append(line.text);
    return texts;
}

} // namespace

TEST(TextEngine, ModelsOfTheTestMachineAreFoundInOrder) {
    const QStringList installed = TextEngine::installedLanguages();
    ASSERT_TRUE(installed.contains("en-US")) << "tesseract-ocr-eng is installed for the tests";
    ASSERT_TRUE(installed.contains("zh-Hans"))
        << "tesseract-ocr-chi-sim is installed for the tests";
    EXPECT_LT(installed.indexOf("zh-Hans"), installed.indexOf("en-US"));
}

TEST(TextEngine, ReadsPrintedEnglishLinesWithTheirBoxes) {
    const QSize size(700, 120);
    const QImage picture = printed(
        column({"Quarterly invoice for the garden", "Total amount due: 42 euros."}, {20, 30}),
        size);
    const TextEngine::Reading reading = TextEngine::read(picture, bothLanguages);
    ASSERT_FALSE(reading.failure.has_value()) << reading.failure->toStdString();
    ASSERT_EQ(textsOf(reading.lines),
              QStringList({"Quarterly invoice for the garden", "Total amount due: 42 euros."}));
    // The first line is the upper one: its box lies higher in the bottom-left form.
    EXPECT_GT(reading.lines[0].box.y(), reading.lines[1].box.y());
    const QRect first = pixelsOf(reading.lines[0].box, size);
    EXPECT_NEAR(first.left(), 20, 4);
    EXPECT_NEAR(first.bottom(), 30 + 5, 6) << "the baseline at 30, descenders below it";
    EXPECT_GT(first.width(), 250);
    // The second line has no descenders ("Total amount due: 42 euros."): its box is the
    // line's, as tall as the first one's, not the ink's.
    EXPECT_NEAR(pixelsOf(reading.lines[1].box, size).height(), first.height(), 1);
}

TEST(TextEngine, ChineseComesOutWithoutSpacesBetweenCharacters) {
    const QImage picture = printed(
        column({"你好世界，今天天气很好。", "我们一起去公园散步吧"}, {20, 40}, chineseFont, 24),
        {700, 120});
    const TextEngine::Reading reading = TextEngine::read(picture, bothLanguages);
    ASSERT_EQ(reading.lines.size(), 2) << textsOf(reading.lines).join('|').toStdString();
    EXPECT_TRUE(reading.lines[0].text.startsWith("你好")) << reading.lines[0].text.toStdString();
    for (const TextEngine::Line& line : reading.lines)
        EXPECT_FALSE(line.text.contains(' ')) << line.text.toStdString();
}

// Tesseract reads these two columns as three lines that run across the gutter; each is cut
// there. The gutter is kept narrow (a little over two line heights) so the cut is no accident
// of a wide one, while the word spaces (under half a line height) never cut.
TEST(TextEngine, LinesRunningAcrossAColumnGutterAreCutThere) {
    const TwoColumns page;
    const QStringList& left = page.left;
    const QStringList& right = page.right;
    const QSize size = page.size;
    const TextEngine::Reading reading = TextEngine::read(page.page(), bothLanguages);
    QStringList leftRead, rightRead;
    for (const TextEngine::Line& line : reading.lines)
        (pixelsOf(line.box, size).left() < 300 ? leftRead : rightRead).append(line.text);
    EXPECT_EQ(leftRead, left);
    EXPECT_EQ(rightRead, right);
}

TEST(TextEngine, ABlankPictureHasNoLines) {
    QImage blank(400, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    const TextEngine::Reading reading = TextEngine::read(blank, bothLanguages);
    EXPECT_FALSE(reading.failure.has_value());
    EXPECT_TRUE(reading.lines.isEmpty());
}

TEST(TextEngine, DarkTextOnATransparentGroundIsRead) {
    const QImage picture =
        printed(column({"Transparent ground"}, {20, 40}), {400, 80}, QImage::Format_ARGB32);
    EXPECT_EQ(textsOf(TextEngine::read(picture, bothLanguages).lines),
              QStringList{"Transparent ground"});
}

TEST(TextEngine, MissingModelsAreAFailureNotAnEmptyReading) {
    const QTemporaryDir empty;
    const QByteArray saved = qgetenv("TESSDATA_PREFIX");
    qputenv("TESSDATA_PREFIX", QFile::encodeName(empty.path()));
    TextEngine::Reading reading;
    // A thread of its own, so that no engine this thread loaded before is reused.
    std::thread([&] {
        reading = TextEngine::read(printed(column({"words"}, {10, 30}), {200, 50}),
                                   {QStringLiteral("en-US")});
    }).join();
    if (saved.isNull())
        qunsetenv("TESSDATA_PREFIX");
    else
        qputenv("TESSDATA_PREFIX", saved);
    ASSERT_TRUE(reading.failure.has_value());
    EXPECT_TRUE(reading.failure->contains("eng")) << reading.failure->toStdString();
}

TEST(TextEngine, BoxesAreNormalisedFromTheBottomLeft) {
    const struct {
        const char* name;
        QRect pixels;
        QSize picture;
        QRectF normalised;
    } cases[] = {
        {"the whole picture", {0, 0, 200, 100}, {200, 100}, {0, 0, 1, 1}},
        {"a box inside", {20, 10, 40, 30}, {200, 100}, {0.1, 0.6, 0.2, 0.3}},
        {"along the bottom edge", {0, 90, 200, 10}, {200, 100}, {0, 0, 1, 0.1}},
        {"along the top edge", {50, 0, 50, 25}, {200, 100}, {0.25, 0.75, 0.25, 0.25}},
    };
    for (const auto& c : cases) {
        const QRectF box = TextEngine::normalisedBox(c.pixels, c.picture);
        EXPECT_NEAR(box.x(), c.normalised.x(), 1e-9) << c.name;
        EXPECT_NEAR(box.y(), c.normalised.y(), 1e-9) << c.name;
        EXPECT_NEAR(box.width(), c.normalised.width(), 1e-9) << c.name;
        EXPECT_NEAR(box.height(), c.normalised.height(), 1e-9) << c.name;
    }
}

TEST(TextEngine, SpacesGoOnlyBetweenTwoWideCharacters) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"你 好", "你好"},
        {"你  好 世界", "你好世界"},
        {"你好 ， 世界 。", "你好，世界。"},
        {"カタ カナ と ひらがな", "カタカナとひらがな"},
        {"用 Qt 写", "用 Qt 写"},
        {"hello world", "hello world"},
        {"한국 어", "한국 어"}, // Korean is written with spaces
        {"第 1003 批", "第 1003 批"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextEngine::withoutSpacesBetweenWideCharacters(QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.expected))
            << c.text;
}

TEST(TextEngine, AGapOfOneAndAHalfLineHeightsIsAGutter) {
    const auto word = [](const char* text, int x, int width) {
        return TextEngine::Word{QString::fromLatin1(text), QRect(x, 0, width, 20)};
    };
    // Line height 20: a gutter is 30 pixels or more.
    const QList<TextEngine::Word> words{word("one", 0, 30), word("two", 40, 30),
                                        word("three", 99, 30), word("four", 159, 30)};
    const QList<QList<TextEngine::Word>> runs = TextEngine::splitAtGutters(words, 20);
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(TextEngine::joinedWords(runs[0]), "one two three") << "a gap of 29 pixels";
    EXPECT_EQ(TextEngine::joinedWords(runs[1]), "four") << "a gap of 30 pixels";
    EXPECT_TRUE(TextEngine::splitAtGutters({}, 20).isEmpty());
}

// Letting an engine go also drops the dictionaries Tesseract caches for all threads, but only
// those no engine still uses: another thread's engine reads on, and the next reading here loads
// them again.
TEST(TextEngine, AnEngineLetGoReadsAgainAndLeavesAnotherThreadsEngineWhole) {
    const QImage picture = printed(column({"Letters to the garden club"}, {20, 35}), QSize(600, 60));
    const QStringList expected{QStringLiteral("Letters to the garden club")};
    QStringList otherThread;
    std::thread reader([&] {
        EXPECT_EQ(textsOf(TextEngine::read(picture, bothLanguages).lines), expected);
        TextEngine::releaseThreadEngine();
        otherThread = textsOf(TextEngine::read(picture, bothLanguages).lines);
        TextEngine::releaseThreadEngine();
    });
    EXPECT_EQ(textsOf(TextEngine::read(picture, bothLanguages).lines), expected);
    TextEngine::releaseThreadEngine();
    EXPECT_EQ(textsOf(TextEngine::read(picture, bothLanguages).lines), expected);
    reader.join();
    EXPECT_EQ(otherThread, expected);
    TextEngine::releaseThreadEngine();
}
