// Tesseract through PictureText, on pictures drawn here and saved as files.
#include "intake/PictureText.h"
#include "platform/Graphemes.h"
#include "support/PictureFixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using namespace quillane;
using namespace quillane::test;

namespace {

QUrl saved(const QTemporaryDir& folder, const QString& name, const QImage& picture) {
    const QString path = folder.filePath(name);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one to
    // give.
    EXPECT_TRUE(picture.save(path, "PNG"));
    return QUrl::fromLocalFile(path);
}

// Warnings of the app's log while it lives.
class LogCapture {
public:
    LogCapture() {
        // The list outlives each capture, so it is emptied before the handler goes in. Two
        // captures at once would share it.
        lines().clear();
        previous_ = qInstallMessageHandler(&LogCapture::keep);
    }
    // Puts back the handler that was there before, so that later tests log as usual.
    ~LogCapture() { qInstallMessageHandler(previous_); }
    static QStringList& lines() {
        // Static because Qt takes a plain function as handler, which has no object to store its
        // lines in.
        static QStringList kept;
        return kept;
    }

private:
    static void keep(QtMsgType, const QMessageLogContext& context, const QString& text) {
        // The category can be null, so it is tested first. Messages of other categories are
        // dropped while the capture lives, not passed on.
        if (context.category && QByteArray(context.category) == "app.quillane.Quillane.line")
            lines().append(text);
    }
    QtMessageHandler previous_;
};

} // namespace

TEST(PictureTextReading, AScreenOfEnglishAndChineseIsReadLineByLine) {
    const QTemporaryDir folder;
    QList<PrintedLine> lines =
        column({"Quarterly invoice for the garden", "Total amount due: 42 euros."}, {20, 40});
    lines += column({"你好世界，今天天气很好。"}, {20, 120}, chineseFont, 24);
    const QString text =
        PictureText::recognize(saved(folder, "screen.png", printed(lines, {700, 170})));
    EXPECT_EQ(text, QStringLiteral("Quarterly invoice for the garden\nTotal amount due: 42 euros.\n"
                                   "你好世界，今天天气很好。"));
}

TEST(PictureTextReading, TwoColumnsAreTwoParagraphs) {
    const TwoColumns page;
    const QStringList& left = page.left;
    const QStringList& right = page.right;
    const QList<TextBlock> blocks = PictureText::blocks(page.page());
    QStringList texts;
    for (const TextBlock& block : blocks)
        texts.append(block.text);
    ASSERT_EQ(blocks.size(), 2) << texts.join(" | ").toStdString();
    // The order of the blocks is not relied on: the one further left is taken as the first. Both
    // names refer into the list, so comparing addresses finds the other one.
    const TextBlock& first = blocks[0].box.x() < blocks[1].box.x() ? blocks[0] : blocks[1];
    const TextBlock& second = &first == &blocks[0] ? blocks[1] : blocks[0];
    EXPECT_EQ(first.text, left.join(' '));
    EXPECT_EQ(second.text, right.join(' '));
    EXPECT_EQ(first.lineCount, 3);
    EXPECT_EQ(second.lineCount, 3);
    EXPECT_LT(first.box.x() + first.box.width(), 0.5);
    EXPECT_GT(second.box.x(), 0.5);
    // The origin is at the bottom left, so y plus height is the top edge, and a value near 1 is
    // near the top of the picture.
    EXPECT_GT(first.box.y() + first.box.height(), 0.7) << "the text sits at the top";
}

TEST(PictureTextReading, PlainTextIsKeptTo4000Characters) {
    QStringList texts;
    // Each line has 86 characters, so sixty of them come to more than 5000 and the limit has to
    // cut. The number is padded to two digits to keep the lengths equal.
    for (int i = 0; i < 60; ++i)
        texts.append(QStringLiteral("Line %1 says that the quick brown fox jumps over the lazy dog "
                                    "and runs on to the river")
                         .arg(i, 2, 10, QLatin1Char('0')));
    const QString text =
        PictureText::recognize(printed(column(texts, {20, 30}, latinFont, 16), {1000, 1500}));
    // Counted in graphemes, the characters a reader sees, and not in QChars.
    EXPECT_EQ(Graphemes::count(text), 4000);
    EXPECT_TRUE(text.startsWith("Line 00 says that")) << text.left(40).toStdString();
}

TEST(PictureTextReading, EnginesThatCannotLoadAreLoggedAndReadNothing) {
    PictureText::languages(); // worked out while the models are there
    const QTemporaryDir empty;
    // A variable that is not set gives a null array, an empty one does not. The difference is
    // needed when it is put back below.
    const QByteArray saved = qgetenv("TESSDATA_PREFIX");
    qputenv("TESSDATA_PREFIX", QFile::encodeName(empty.path()));
    LogCapture capture;
    // Both results start out filled, so finding them empty afterwards proves that the two calls
    // really returned nothing.
    QString text = QStringLiteral("unset");
    QList<TextBlock> blocks{TextBlock()};
    // A thread of its own, so that no engine loaded before is reused.
    std::thread([&] {
        const QImage picture = printed(column({"words"}, {10, 30}), {200, 50});
        text = PictureText::recognize(picture);
        blocks = PictureText::blocks(picture);
    }).join();
    qputenv("TESSDATA_PREFIX", saved);
    // Putting back a null array would leave the variable set but empty, so it is removed instead.
    if (saved.isNull())
        qunsetenv("TESSDATA_PREFIX");
    EXPECT_EQ(text, QString());
    EXPECT_TRUE(blocks.isEmpty());
    // One line for each call, in the order of the calls. The thread has been joined, so nothing is
    // still writing to the list.
    ASSERT_EQ(LogCapture::lines().size(), 2) << LogCapture::lines().join('\n').toStdString();
    EXPECT_TRUE(LogCapture::lines()[0].startsWith("Text read failed: "))
        << LogCapture::lines()[0].toStdString();
    EXPECT_TRUE(LogCapture::lines()[1].startsWith("Block text read failed: "))
        << LogCapture::lines()[1].toStdString();
}

TEST(PictureTextReading, AnUnreadableFileReadsNothingWithoutALogLine) {
    const QTemporaryDir folder;
    LogCapture capture;
    QFile garbage(folder.filePath("garbage.png"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a picture");
    // Closed before the read, so that the bytes are in the file and not still in the buffer.
    garbage.close();
    EXPECT_EQ(PictureText::recognize(QUrl::fromLocalFile(garbage.fileName())), QString());
    EXPECT_EQ(PictureText::recognize(QUrl::fromLocalFile(folder.filePath("missing.png"))),
              QString());
    EXPECT_TRUE(LogCapture::lines().isEmpty());
}

TEST(PictureTextReading, TheLanguagesAreThoseInstalledInTheirOrder) {
    const QStringList languages = PictureText::languages();
    // With at least two entries the first and the last are different ones, and the checks on both
    // ends say something about the order.
    ASSERT_GE(languages.size(), 2);
    EXPECT_EQ(languages.first(), "zh-Hans");
    EXPECT_EQ(languages.last(), "en-US");
}
