/*
 * Pins the conversion between QDateTime and seconds counted from the start of 2001 in UTC, and the
 * counting and cutting of text by what a reader sees as one character instead of by UTF-16 unit.
 */
#include "platform/AppleDate.h"
#include "platform/Graphemes.h"

#include <QObject>
#include <gtest/gtest.h>

using namespace quillane;

TEST(AppleDate, EpochIsTheFirstOf2001InUtc) {
    const QDateTime epoch(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_DOUBLE_EQ(AppleDate::toSeconds(epoch), 0.0);
    EXPECT_EQ(AppleDate::fromSeconds(0), epoch);
    // Times before the epoch are negative and keep their fraction: this one is 2000-12-30
    // 23:59:59.5.
    EXPECT_EQ(AppleDate::fromSeconds(-86400.5), epoch.addMSecs(-86400500));
    // The odd 123 milliseconds must survive the trip through a double, here 786692800.123 seconds.
    const QDateTime sample = QDateTime::fromMSecsSinceEpoch(1765000000123, Qt::UTC);
    EXPECT_EQ(AppleDate::fromSeconds(AppleDate::toSeconds(sample)), sample);
}

TEST(Graphemes, CountUserPerceivedCharacters) {
    struct Case {
        QString text;
        qsizetype count;
    };
    // A carriage return and line feed together count as one, so "a\r\nb" has three characters.
    const Case cases[] = {
        {QString(), 0},
        {QStringLiteral("abc"), 3},
        {QString::fromUtf8("e\u0301"), 1},                       // e + combining acute
        {QString::fromUtf8("\U0001F44D\U0001F3FD"), 1},          // thumbs up + skin tone
        {QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467"), 1}, // family ZWJ
        {QString::fromUtf8("\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7"), 2},   // two flags
        {QStringLiteral("a\r\nb"), 3},
        {QString::fromUtf8("中文"), 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Graphemes::count(c.text), c.count) << c.text.toStdString();
}

TEST(Graphemes, PrefixAndSuffixNeverSplitACharacter) {
    // Four characters in eleven UTF-16 units: 4 for the thumb with its tone, 1 for x, 2 for the
    // accented e, 4 for the flag.
    const QString text = QString::fromUtf8("\U0001F44D\U0001F3FDxe\u0301\U0001F1E9\U0001F1EA");
    EXPECT_EQ(Graphemes::left(text, 1), QString::fromUtf8("\U0001F44D\U0001F3FD"));
    EXPECT_EQ(Graphemes::left(text, 3), QString::fromUtf8("\U0001F44D\U0001F3FDxe\u0301"));
    EXPECT_EQ(Graphemes::right(text, 2), QString::fromUtf8("e\u0301\U0001F1E9\U0001F1EA"));
    EXPECT_EQ(Graphemes::left(text, 99), text);
    EXPECT_EQ(Graphemes::right(text, 0), QString());
    EXPECT_EQ(Graphemes::split(text).size(), 4);
}
