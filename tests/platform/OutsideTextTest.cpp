/*
 * Runs texts through the functions of OutsideText and compares what comes back, character by
 * character. One table carries each input with its three expected forms: shown with its breaks
 * kept, shown with its breaks marked, and escaped for the log, so the differing treatment of one
 * character stands side by side. The tests after it cover what a table of values can't tell:
 * whether an unchanged text still shares its buffer, and how a text is wrapped in isolates before
 * it goes into other text.
 */
#include "platform/OutsideText.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

const QString M = QString(QChar(OutsideText::mark));

// Builds the string from a single UTF-16 unit, so U+0000 gives a string of length 1 too, where a
// zero-terminated literal would end before it.
QString u(char16_t c) {
    return QString(QChar(c));
}

// The rows are filled in by position and four of the fields are QStrings, so two expected forms
// put in the wrong order still compile.
struct Case {
    const char* name;
    QString text;
    QString shown;        // breaks kept
    QString shownOnOneLine;  // breaks marked
    QString logged;
};

// Every boundary of the ranges, both sides, and the texts that must pass untouched.
TEST(OutsideText, ShownAndLoggedForms) {
    // The joiner U+200D stands right before U+200E, which is marked. Were the range one too wide,
    // this family would fall apart into separate people.
    const QString emoji = QStringLiteral("👩‍👩‍👧🇫🇷");  // surrogate pairs, a joiner, flags
    const QString scripts = QStringLiteral("مرحبا שלום 你好");
    // The row with the terminal's colours shows the lengths: its 11 characters stay 11 when shown,
    // with one mark or with three, while the logged form grows to 19, since \r, \n and \t take two
    // characters each and the escape takes six.
    const Case cases[] = {
        {"NUL", u(0x0000), M, M, QStringLiteral("\\u0000")},
        {"BEL", u(0x0007), M, M, QStringLiteral("\\u0007")},
        {"tab", u(0x0009), u(0x0009), u(0x0009), QStringLiteral("\\t")},
        {"line feed", u(0x000A), u(0x000A), M, QStringLiteral("\\n")},
        {"form feed", u(0x000C), M, M, QStringLiteral("\\u000C")},
        {"carriage return", u(0x000D), u(0x000D), M, QStringLiteral("\\r")},
        {"escape", u(0x001B), M, M, QStringLiteral("\\u001B")},
        {"U+001F, last C0", u(0x001F), M, M, QStringLiteral("\\u001F")},
        {"U+0020, space", u(0x0020), u(0x0020), u(0x0020), u(0x0020)},
        {"U+007E, tilde", u(0x007E), u(0x007E), u(0x007E), u(0x007E)},
        {"U+007F, delete", u(0x007F), M, M, QStringLiteral("\\u007F")},
        {"U+0080, first C1", u(0x0080), M, M, QStringLiteral("\\u0080")},
        {"U+0085, next line", u(0x0085), M, M, QStringLiteral("\\u0085")},
        {"U+009F, last C1", u(0x009F), M, M, QStringLiteral("\\u009F")},
        {"U+00A0, no-break space", u(0x00A0), u(0x00A0), u(0x00A0), u(0x00A0)},
        {"U+061B, Arabic semicolon", u(0x061B), u(0x061B), u(0x061B), u(0x061B)},
        {"U+061C, Arabic letter mark", u(0x061C), M, M, QStringLiteral("\\u061C")},
        {"U+200D, joiner", u(0x200D), u(0x200D), u(0x200D), u(0x200D)},
        {"U+200E, left-to-right mark", u(0x200E), M, M, QStringLiteral("\\u200E")},
        {"U+200F, right-to-left mark", u(0x200F), M, M, QStringLiteral("\\u200F")},
        {"U+2010, hyphen", u(0x2010), u(0x2010), u(0x2010), u(0x2010)},
        {"U+2028, line separator", u(0x2028), u(0x2028), u(0x2028), QStringLiteral("\\u2028")},
        {"U+2029, paragraph separator", u(0x2029), u(0x2029), u(0x2029), QStringLiteral("\\u2029")},
        {"U+202A, left-to-right embedding", u(0x202A), M, M, QStringLiteral("\\u202A")},
        {"U+202B, right-to-left embedding", u(0x202B), M, M, QStringLiteral("\\u202B")},
        {"U+202C, pop", u(0x202C), M, M, QStringLiteral("\\u202C")},
        {"U+202D, left-to-right override", u(0x202D), M, M, QStringLiteral("\\u202D")},
        {"U+202E, right-to-left override", u(0x202E), M, M, QStringLiteral("\\u202E")},
        {"U+202F, narrow no-break space", u(0x202F), u(0x202F), u(0x202F), u(0x202F)},
        {"U+2065", u(0x2065), u(0x2065), u(0x2065), u(0x2065)},
        {"U+2066, left-to-right isolate", u(0x2066), M, M, QStringLiteral("\\u2066")},
        {"U+2067, right-to-left isolate", u(0x2067), M, M, QStringLiteral("\\u2067")},
        {"U+2068, first-strong isolate", u(0x2068), M, M, QStringLiteral("\\u2068")},
        {"U+2069, pop isolate", u(0x2069), M, M, QStringLiteral("\\u2069")},
        {"U+206A", u(0x206A), u(0x206A), u(0x206A), u(0x206A)},
        {"U+FFFD, the mark itself", M, M, M, M},
        {"emoji", emoji, emoji, emoji, emoji},
        {"Arabic, Hebrew, Chinese", scripts, scripts, scripts, scripts},
        {"empty", QString(), QString(), QString(), QString()},
        {"a disguised file name", QStringLiteral("invoice\u202Efdp.exe\u202C done"),
         QStringLiteral("invoice") + M + QStringLiteral("fdp.exe") + M + QStringLiteral(" done"),
         QStringLiteral("invoice") + M + QStringLiteral("fdp.exe") + M + QStringLiteral(" done"),
         QStringLiteral("invoice\\u202Efdp.exe\\u202C done")},
        {"lines with a terminal's colours", QStringLiteral("a\r\n\x1b[31mb\tc"),
         QStringLiteral("a\r\n") + M + QStringLiteral("[31mb\tc"),
         QStringLiteral("a") + M + M + M + QStringLiteral("[31mb\tc"),
         QStringLiteral("a\\r\\n\\u001B[31mb\\tc")},
        {"a backslash stays itself", QStringLiteral("C:\\u202E"), QStringLiteral("C:\\u202E"),
         QStringLiteral("C:\\u202E"), QStringLiteral("C:\\u202E")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OutsideText::shown(c.text), c.shown) << c.name;
        // In this table the two shown forms differ just where the text holds a line feed or a
        // carriage return. The call above passes no second argument, so it also holds the default
        // to keeping breaks.
        EXPECT_EQ(OutsideText::shown(c.text, OutsideText::Breaks::mark), c.shownOnOneLine) << c.name;
        EXPECT_EQ(OutsideText::logged(c.text), c.logged) << c.name;
        // Each changed character becomes exactly one mark: the text keeps its length.
        EXPECT_EQ(OutsideText::shown(c.text).size(), c.text.size()) << c.name;
    }
}

// Comparing the characters would pass for a copy as well, so the addresses are compared. QString
// shares its buffer until it is written to, and constData(), unlike data() on a non-const string,
// doesn't detach it.
TEST(OutsideText, ATextWithNothingToMarkIsTheSameStringNotACopy) {
    const QString text = QString::fromUtf8("Plain text, 照片 and 👍");
    EXPECT_EQ(OutsideText::shown(text).constData(), text.constData());
    EXPECT_EQ(OutsideText::logged(text).constData(), text.constData());
    const QString marked = QString::fromUtf8("a\u202Eb");
    EXPECT_NE(OutsideText::shown(marked).constData(), marked.constData());
    // Checked after the call, because a mark written straight into the shared buffer would change
    // the caller's string too.
    EXPECT_EQ(marked, QStringLiteral("a\u202Eb"));
}

TEST(OutsideText, IsolatedBetweenFirstStrongIsolateAndItsEnd) {
    // isolated() only wraps: the override U+202E is still inside. inserted(), below, marks first
    // and then wraps, and it marks the line feed as well, so 9 characters become 11.
    EXPECT_EQ(OutsideText::isolated(QStringLiteral("Evil\u202EppA")), QStringLiteral("\u2068Evil\u202EppA\u2069"));
    // An empty text still gets both isolates, so the result has length 2 and is not empty.
    EXPECT_EQ(OutsideText::isolated(QString()), QStringLiteral("\u2068\u2069"));
    EXPECT_EQ(OutsideText::inserted(QStringLiteral("Evil\u202EppA\n")),
              QStringLiteral("\u2068Evil") + M + QStringLiteral("ppA") + M + QStringLiteral("\u2069"));
}

} // namespace
