/*
 * Checks how a text card's caption is fitted into a given width, and the helpers behind it. An
 * Origin holds an optional app name and a moment; caption() joins the isolated name, the local
 * time and the character count with a dot, and gives no value for pictures, files and notes. The
 * fitting tests rest on the numbers that the width() test pins down: 4.6 pt for a narrow
 * character, 9.2 pt for a wide one. noteCaption() takes no width and puts a date, written by the
 * default locale, before the time unless the day is today.
 */
#include "core/Origin.h"
#include "core/Payload.h"
#include "platform/Graphemes.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Three UTF-16 units long; the shortening test uses this size to cut the time off a caption.
const QString dot = QStringLiteral(" \u00B7 ");

// The fixed 30 seconds catch a clock that rounds: 09:05:30 has to read 09:05, not 09:06.
QDateTime localAt(int hour, int minute, QDate day = QDate(2024, 3, 4)) {
    return QDateTime(day, QTime(hour, minute, 30));
}

TEST(CardTime, TwentyFourHourClockInLocalTime) {
    EXPECT_EQ(Origin::time(localAt(9, 5)), QStringLiteral("09:05"));
    EXPECT_EQ(Origin::time(localAt(21, 7)), QStringLiteral("21:07"));
    // The moment arrives in UTC, so time() has to convert it back to local time to reach midnight.
    EXPECT_EQ(Origin::time(localAt(0, 0).toUTC()), QStringLiteral("00:00"));
}

// Width is counted per grapheme, not per UTF-16 unit: a CR LF pair is one narrow character, and
// "e" with a combining accent is one wide one. The separator is 4.6 + 9.2 + 4.6 = 18.4, because
// its middle dot is not ASCII.
TEST(CardWidth, NarrowForAsciiAndLineBreakPairsWideOtherwise) {
    const QList<std::pair<QString, double>> cases{
        {QString(), 0},
        {QStringLiteral("abc"), 13.8},
        {QStringLiteral("\r\n"), 4.6},
        {QStringLiteral("a\r\nb"), 13.8},
        {QStringLiteral("\u00E9"), 9.2},
        {QStringLiteral("e\u0301"), 9.2},
        {QStringLiteral("微信"), 18.4},
        {QStringLiteral("🇫🇷!"), 13.8},
        {dot, 18.4},
    };
    // Multiples of 4.6 are not exact in binary, hence the small tolerance.
    for (const auto& [text, width] : cases)
        EXPECT_NEAR(Origin::width(text), width, 1e-9) << text.toStdString();
}

struct CaptionCase {
    const char* name;
    // Absent and empty differ: without a name the caption starts at the time, with an empty one it
    // starts with an empty isolate.
    std::optional<QString> app;
    double fits;
    QString expected;  // "T" stands for the time, "[" and "]" for the isolate around the app's name
};

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of the
// struct; a failure then shows the case's name instead of raw bytes.
void PrintTo(const CaptionCase& c, std::ostream* out) {
    *out << c.name;
}

class TextCardCaption : public testing::TestWithParam<CaptionCase> {};

// A 12-character text at 09:05: "09:05" is 23 pt, the separator 18.4 pt and "12" 9.2 pt.
TEST_P(TextCardCaption, FitsTheAvailableWidth) {
    const CaptionCase& c = GetParam();
    const Origin origin(c.app, localAt(9, 5));
    QString expected = c.expected;
    // These replacements run over the whole string, so an app name in the table must not contain a
    // capital T or square brackets.
    expected.replace(QLatin1Char('T'), QStringLiteral("09:05"));
    expected.replace(QLatin1Char('['), QChar(0x2068)).replace(QLatin1Char(']'), QChar(0x2069));
    EXPECT_EQ(origin.caption(Payload::text(QStringLiteral("twelve chars")), c.fits), expected);
}

// The rows come in pairs around a limit, and an exact fit counts as fitting. The count gives way
// first, then the name is shortened; the time stays even at width 0. At 68.9 the name has 68.9 -
// 41.4 = 27.5 pt: "Sa…ri" needs 27.6, so "S…i" at 18.4 is taken. In the last row 20 pt remain and
// even one character on each side needs 27.6, so the first three characters and an ellipsis are
// used, although they are wider than the room.
INSTANTIATE_TEST_SUITE_P(Table, TextCardCaption, testing::Values(
    CaptionCase{"no app, room for the count", std::nullopt, 50.6, "T · 12"},
    CaptionCase{"no app, wide", std::nullopt, 500, "T · 12"},
    CaptionCase{"no app, just short", std::nullopt, 50.5, "T"},
    CaptionCase{"no app, no room at all", std::nullopt, 0, "T"},
    // "Safari" is 27.6 pt: with the time 69 pt, with the count 96.6 pt.
    CaptionCase{"app with count", QStringLiteral("Safari"), 96.6, "[Safari] · T · 12"},
    CaptionCase{"app without count", QStringLiteral("Safari"), 96.5, "[Safari] · T"},
    CaptionCase{"app and time exactly", QStringLiteral("Safari"), 69, "[Safari] · T"},
    CaptionCase{"app shortened", QStringLiteral("Safari"), 68.9, "[S…i] · T"},
    CaptionCase{"four characters never shortened", QStringLiteral("Mail"), 10, "[Mail] · T"},
    CaptionCase{"empty app name", QString(), 500, "[] · T · 12"},
    CaptionCase{"nothing fits on either side", QStringLiteral("微信读书应用"), 61.4, "[微信读…] · T"}));

// A name with a right-to-left override: left bare, it would turn the time and count after it
// around; it shows its controls as marks, inside an isolate.
TEST(TextCardCaption, TheAppsNameShowsItsControlsAsMarksInsideAnIsolate) {
    const Origin origin(QStringLiteral("Evil\u202EppA\u0007\n"), localAt(9, 5));
    EXPECT_EQ(origin.caption(Payload::text(QStringLiteral("twelve chars")), 500),
              QStringLiteral("\u2068Evil\uFFFDppA\uFFFD\uFFFD\u2069") + dot + QStringLiteral("09:05") + dot +
                  QStringLiteral("12"));
    // The marks belong to the caption alone; the stored name keeps its original characters.
    EXPECT_EQ(origin.app, QStringLiteral("Evil\u202EppA\u0007\n"));
}

TEST(TextCardCaptionCount, CountsUserPerceivedCharacters) {
    const Origin origin(std::nullopt, localAt(9, 5));
    // The accented letter, the flag and the joined family are one character each, which makes 3.
    // Below, the CR LF pair counts as one between "a" and "b", in code as in plain text.
    EXPECT_EQ(origin.caption(Payload::text(QStringLiteral("e\u0301🇫🇷👩‍👩‍👧")), 500),
              QStringLiteral("09:05") + dot + QStringLiteral("3"));
    EXPECT_EQ(origin.caption(Payload::text(QStringLiteral("a\r\nb"), true), 500),
              QStringLiteral("09:05") + dot + QStringLiteral("3"));
}

TEST(TextCardCaptionCount, OnlyTextCardsHaveOne) {
    // An app name and ample width are given, so only the kind of payload can be why no caption
    // comes back.
    const Origin origin(QStringLiteral("Files"), localAt(9, 5));
    Note note;
    note.text = QStringLiteral("milk");
    EXPECT_FALSE(origin.caption(Payload::image(QUrl::fromLocalFile(QStringLiteral("/p.png"))), 500));
    EXPECT_FALSE(origin.caption(Payload::file({QUrl::fromLocalFile(QStringLiteral("/p.png"))}), 500));
    EXPECT_FALSE(origin.caption(Payload::note(note), 500));
}

TEST(CardShortening, KeepsEqualEndsAroundTheEllipsisAndTheWholeTime) {
    const QString name = QStringLiteral("Visual Studio Code Insiders");  // 27 characters, 124.2 pt
    const Origin origin(name, localAt(9, 5));
    // The full name with the time needs 124.2 + 41.4 = 165.6 pt, so it is shortened at all four
    // widths. With k characters on each side it takes 9.2k + 9.2 pt: at 80 there are 38.6 pt for
    // it, which gives k = 3.
    for (double fits : {60.0, 80.0, 100.0, 150.0}) {
        const QString caption = *origin.caption(Payload::text(QStringLiteral("x")), fits);
        ASSERT_TRUE(caption.endsWith(dot + QStringLiteral("09:05"))) << caption.toStdString();
        const QString isolatedName = caption.chopped(dot.size() + 5);
        ASSERT_TRUE(isolatedName.startsWith(QChar(0x2068)) && isolatedName.endsWith(QChar(0x2069)));
        const QString shortName = isolatedName.mid(1, isolatedName.size() - 2);
        const qsizetype ellipsis = shortName.indexOf(QStringLiteral("…"));
        ASSERT_GT(ellipsis, 0) << shortName.toStdString();
        const QString head = shortName.left(ellipsis);
        const QString tail = shortName.mid(ellipsis + 1);
        // The name is plain ASCII, so sizes in UTF-16 units equal character counts here. The
        // three-character fallback would fail this check, since its tail is empty.
        EXPECT_EQ(head.size(), tail.size()) << shortName.toStdString();
        EXPECT_TRUE(name.startsWith(head));
        EXPECT_TRUE(name.endsWith(tail));
        EXPECT_LE(Origin::width(shortName), fits - 41.4 + 1e-9);
        // The largest k that fits: one more on each side would not.
        const qsizetype k = head.size() + 1;
        EXPECT_GT(Origin::width(name.left(k) + QStringLiteral("…") + name.right(k)), fits - 41.4);
    }
}

TEST(CardShortening, Rules) {
    EXPECT_EQ(Origin::shortened(QStringLiteral("Safari"), 27.6), QStringLiteral("Safari"));
    // Cutting four characters would gain nothing: "Mai…" is 23 pt wide, "Mail" only 18.4.
    EXPECT_EQ(Origin::shortened(QStringLiteral("Mail"), 0), QStringLiteral("Mail"));
    // "N…s" takes exactly 18.4 pt. A tenth less and no character fits on both sides, so the next
    // line gets the three-character fallback.
    EXPECT_EQ(Origin::shortened(QStringLiteral("Notes"), 18.4), QStringLiteral("N…s"));
    EXPECT_EQ(Origin::shortened(QStringLiteral("Notes"), 18.3), QStringLiteral("Not…"));
    // Characters, not UTF-16 units, are kept whole at both ends.
    EXPECT_EQ(Origin::shortened(QStringLiteral("🇫🇷abcdef🇩🇪"), 27.6), QStringLiteral("🇫🇷…🇩🇪"));
}

TEST(NoteCaption, TimeTodayDateAndTimeOtherwise) {
    // The default locale is shared by the whole process and noteCaption() reads it, so it has to
    // be set before the captions that depend on it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QDateTime today = QDateTime(QDate::currentDate(), QTime(0, 1));
    EXPECT_EQ(Origin(std::nullopt, today).noteCaption(), QStringLiteral("00:01"));
    EXPECT_EQ(Origin(std::nullopt, localAt(9, 5)).noteCaption(), QStringLiteral("Mar 4") + dot + QStringLiteral("09:05"));
    // The date's text changes with the day of the run, so only the time at the end and the
    // presence of something before it are checked.
    const QString yesterday =
        Origin(std::nullopt, localAt(9, 5, QDate::currentDate().addDays(-1))).noteCaption();
    EXPECT_TRUE(yesterday.endsWith(dot + QStringLiteral("09:05"))) << yesterday.toStdString();
    EXPECT_NE(yesterday, QStringLiteral("09:05"));

    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    EXPECT_EQ(Origin(std::nullopt, localAt(9, 5)).noteCaption(), QStringLiteral("3月4日") + dot + QStringLiteral("09:05"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(Origin(std::nullopt, localAt(9, 5)).noteCaption(), QStringLiteral("4 Mar") + dot + QStringLiteral("09:05"));
}

} // namespace
