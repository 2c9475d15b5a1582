// Small text read through the real engine: pictures of terminals' bitmap fonts, taken once from
// xterm under Xvfb and kept beside this file with the text they show.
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

// xterm's 6×13 font, the one the small-text reading was first measured on; every one is read
// whole.
const SmallPicture terminalPictures[] = {
    // Black on white: a phone number, dates, sums and an address, sentences ending in periods.
    {"invoice-lines", 0.99, true},
    // Light grey on black: a shell's prompt with its ~, a contact line and a date.
    {"dark-shell", 0.99, true},
    // A name and a number alone, as a small capture of them.
    {"phone-number", 0.99, true},
    // Black on white: sentences ending in periods, commas, straight quotes, a path under ~.
    {"meeting-notes", 0.99, true},
    // Black on white: a reference number, single quotes, a path under ~.
    {"parcel-reply", 0.99, true},
    // Light grey on black: a shell listing with dashes, paths under ~, a price and "1st".
    {"todo-shell", 0.99, true},
};

// Taken later to see how the reading does on what it was not measured on: other sizes of the
// same family of fonts, and more of 6×13. Where the engine misreads a glyph with no copy read
// right, or loses a word, the reading keeps what it read.
const SmallPicture otherPictures[] = {
    // 7×13, black on white: the prompt is lost, the l of "wc -l" comes out as a bar, and "42"
    // alone on its line as "4".
    {"photos-count", 0.88, false},
    // 8×13, light grey on black: the prompts' @ comes out as G, the hash's 1 as l.
    {"git-log", 0.97, false},
    // 6×10, black on white: sentences ending in periods, a time, a phone number, straight quotes.
    {"dinner-plans", 0.99, true},
    // 6×13, light grey on black: the first prompt comes out as "kim8ehosti /datas", and
    // "economy". is lost.
    {"flights-shell", 0.88, false},
    // 7×14, black on white: a colon, a decimal point, single quotes, line-final periods.
    {"weather-room", 0.99, true},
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

// How close the readings of the pictures come to what they show, over all of them.
template <size_t count>
double similarityOver(const SmallPicture (&pictures)[count]) {
    qsizetype differences = 0;
    qsizetype characters = 0;
    for (const SmallPicture& picture : pictures) {
        const auto [shown, read] = readingOf(picture);
        if (picture.digitsExact)
            EXPECT_EQ(digitRunsByLine(read), digitRunsByLine(shown))
                << picture.name << ": " << read.toStdString();
        EXPECT_GE(similarity(read, shown), picture.leastSimilarity)
            << picture.name << ": " << read.toStdString();
        differences += editDistance(read, shown);
        characters += std::max(read.size(), shown.size());
    }
    return 1.0 - double(differences) / double(characters);
}

TEST(PictureTextSmallText, BitmapTerminalTextIsReadCloseToTheTextItShows) {
    EXPECT_GE(similarityOver(terminalPictures), 0.99);
}

TEST(PictureTextSmallText, OtherBitmapFontsAreReadAsCloseAsBefore) {
    EXPECT_GE(similarityOver(otherPictures), 0.94);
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
