// Small text read through the real engine: pictures of a terminal's 6×13 bitmap font, taken
// once from xterm under Xvfb and kept beside this file with the text they show.
#include "intake/PictureText.h"
#include "support/PictureFixtures.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

using namespace quillane;
using namespace quillane::test;

namespace {

const QDir fixtures(QStringLiteral(QUILLANE_SMALL_TEXT_FIXTURES));

QString shownText(const QString& name) {
    QFile file(fixtures.filePath(name + QStringLiteral(".txt")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return QString::fromUtf8(file.readAll());
}

// Line by line, with runs of blanks as one space and empty lines left out: how far apart the
// words are is the layout's business, not the reading's.
QString normalised(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (const QString simple = line.simplified(); !simple.isEmpty())
            lines.append(simple);
    return lines.join(QLatin1Char('\n'));
}

qsizetype editDistance(const QString& a, const QString& b) {
    std::vector<qsizetype> previous(b.size() + 1), current(b.size() + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j)
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1,
                                   previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        std::swap(previous, current);
    }
    return previous[b.size()];
}

// 1 for the same text, 0 for nothing in common: one less the edit distance over the longer.
double similarity(const QString& read, const QString& shown) {
    const qsizetype longer = std::max(read.size(), shown.size());
    return longer == 0 ? 1.0 : 1.0 - double(editDistance(read, shown)) / double(longer);
}

// The runs of digits of each line, a space between runs and a bar between lines: a number read
// wrong shows here, and so does a digit gained on one line and lost on another.
std::string digitRunsByLine(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        QStringList runs;
        for (const QRegularExpressionMatch& match : digits.globalMatch(line))
            runs.append(match.captured());
        lines.append(runs.join(QLatin1Char(' ')));
    }
    return lines.join(QLatin1Char('|')).toStdString();
}

struct SmallPicture {
    const char* name;
    // The least similarity its reading keeps today; what it misses is said beside it.
    double leastSimilarity;
    bool digitsExact;
};

const SmallPicture smallPictures[] = {
    // Black on white: a phone number, dates, sums and an address. Two line-final periods come
    // out as commas.
    {"invoice-lines", 0.98, true},
    // Light grey on black: a shell's prompt, a contact line and a date. The prompt's ~ comes
    // out as a closing quote.
    {"dark-shell", 0.98, true},
    // A name and a number alone, as a small capture of them.
    {"phone-number", 0.98, true},
    // Black on white: sentences ending in periods, commas, straight quotes, a path under ~. A
    // period comes out as a comma, a straight quote as a curly one, the ~ as a quote.
    {"meeting-notes", 0.98, true},
    // Black on white: a reference number, single quotes, a path under ~. "ref." comes out as
    // "ref,", the single quotes curly, the ~ as a quote.
    {"parcel-reply", 0.97, true},
    // Light grey on black: a shell listing with dashes, paths under ~, a price and "1st". The
    // dashes come out as tildes, periods as commas, the ~ as quotes, and the digits are not
    // all right: the 1 of "1st" comes out as i, the l of "wc -l" as 1.
    {"todo-shell", 0.92, false},
};

struct Read {
    QString shown;
    QString read;
};

Read readingOf(const SmallPicture& picture) {
    const QString name = QString::fromLatin1(picture.name);
    return {normalised(shownText(name)),
            normalised(PictureText::recognize(
                QUrl::fromLocalFile(fixtures.filePath(name + QStringLiteral(".png")))))};
}

} // namespace

TEST(PictureTextSmallText, BitmapTerminalTextIsReadCloseToTheTextItShows) {
    qsizetype differences = 0;
    qsizetype characters = 0;
    for (const SmallPicture& picture : smallPictures) {
        const auto [shown, read] = readingOf(picture);
        if (picture.digitsExact)
            EXPECT_EQ(digitRunsByLine(read), digitRunsByLine(shown))
                << picture.name << ": " << read.toStdString();
        EXPECT_GE(similarity(read, shown), picture.leastSimilarity)
            << picture.name << ": " << read.toStdString();
        differences += editDistance(read, shown);
        characters += std::max(read.size(), shown.size());
    }
    // Over every picture, as the figure the small-text reading is judged by.
    EXPECT_GE(1.0 - double(differences) / double(characters), 0.97);
}

// The boxes come back in the small picture's own pixels, where in-place translation draws:
// xterm's rows of 13 pixels start 5 pixels down (its frame and inner border), the text 5
// pixels in.
TEST(PictureTextSmallText, LineBoxesAreInTheSmallPicturesOwnPixels) {
    const QImage picture(fixtures.filePath(QStringLiteral("invoice-lines.png")));
    ASSERT_FALSE(picture.isNull());
    const QList<PictureText::Line> lines = PictureText::observations(picture);
    ASSERT_EQ(lines.size(), 4);
    for (int row = 0; row < 4; ++row) {
        const QRect box = pixelsOf(lines[row].box, picture.size());
        EXPECT_NEAR(box.top(), 5 + 13 * row, 3) << "row " << row;
        EXPECT_NEAR(box.bottom(), 5 + 13 * row + 12, 3) << "row " << row;
        EXPECT_NEAR(box.left(), 5, 2) << "row " << row;
        EXPECT_NEAR(box.right(), 5 + 6 * lines[row].text.size(), 8) << "row " << row;
    }
}

// Text of an ordinary size is read as before, at its own size: exact, digits and all, with
// its boxes where it was drawn.
TEST(PictureTextSmallText, NormalSizeTextIsReadAsItIs) {
    const QStringList texts{QStringLiteral("Call Mara on 7946 0958 before 17:30."),
                            QStringLiteral("Invoice 20417 is due on 2024-03-18.")};
    const QSize size(520, 90);
    const QImage picture = printed(column(texts, {20, 30}, latinFont, 16), size);
    const QList<PictureText::Line> lines = PictureText::observations(picture);
    ASSERT_EQ(lines.size(), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(lines[row].text, texts[row]);
        const QRect box = pixelsOf(lines[row].box, size);
        EXPECT_NEAR(box.left(), 20, 3) << "row " << row;
        EXPECT_NEAR(box.bottom(), 30 + 24 * row + 4, 5) << "row " << row;
    }
}
