/*
 * Checks how the plain text of a note is understood. NoteMark recognises a list mark or tick box
 * at the start of a line, Note splits its text into items by those marks, and NoteInline finds
 * bold runs between double asterisks. Items, to-dos and counts are worked out from the text, and
 * toggling or tidying gives back a changed copy. An item keeps its mark exactly as typed. Marks
 * are matched by whole visible characters, accents included, while bold ranges count UTF-16 units.
 */
#include "core/Note.h"
#include "core/NoteInline.h"
#include "core/NoteMark.h"

#include <gtest/gtest.h>

// GCC 12 reports fields left out of a designated initializer even though they have defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace quillane;
using Kind = NoteItem::Kind;

namespace {

struct MarkCase {
    const char* line;
    // Empty when the line is plain text.
    std::optional<NoteMark::Match> expected;
};

// Marks go through fromUtf8 because some cases use digits outside ASCII.
NoteMark::Match todo(bool done, const char* mark) { return {Kind::todo, done, QString::fromUtf8(mark)}; }
NoteMark::Match bullet(const char* mark) { return {Kind::bullet, false, QString::fromUtf8(mark)}; }
NoteMark::Match numbered(const char* mark) { return {Kind::numbered, false, QString::fromUtf8(mark)}; }

} // namespace

TEST(NoteMark, RecognisesMarksOnlyAtTheStartOfTheLine) {
    // A numbered mark is one or two number characters, then a dot or a closing bracket, then a
    // blank. "12) x" has all of them; "123. x" has a digit too many, "1.5 kg" has no blank after
    // the dot and "1." ends too early. Number characters of any script count, even fractions and
    // superscripts.
    const MarkCase cases[] = {
        {"- [x] milk", todo(true, "- [x] ")},
        {"- [X] milk", todo(true, "- [X] ")},
        {"- [ ] milk", todo(false, "- [ ] ")},
        {"[x] a", todo(true, "[x] ")},
        {"[X] a", todo(true, "[X] ")},
        {"[ ] a", todo(false, "[ ] ")},
        {"[] a", todo(false, "[] ")},
        {"* [x] milk", bullet("* ")},   // tick boxes exist only bare or after "- "
        {"- [ ]", bullet("- ")},        // a tick box ends with a blank
        {"- ", bullet("- ")},
        {"* a", bullet("* ")},
        {"+ a", bullet("+ ")},
        {"-milk", std::nullopt},
        {" - milk", std::nullopt},
        {"[x]milk", std::nullopt},
        {"", std::nullopt},
        {"0. x", numbered("0. ")},
        {"12) x", numbered("12) ")},
        {"7. ", numbered("7. ")},
        {"1.5 kg", std::nullopt},
        {"123. x", std::nullopt},
        {"1.", std::nullopt},
        {"1: x", std::nullopt},
        {"1.x", std::nullopt},
        {"\u0663. x", numbered("\u0663. ")},             // Arabic-Indic three
        {"\u00BD) x", numbered("\u00BD) ")},             // vulgar fraction one half
        {"\u00B2\u00B3. x", numbered("\u00B2\u00B3. ")}, // superscript digits
        {"\u4E09. x", numbered("\u4E09. ")},             // Han numeral three
        {"\u4E09\u5341\u4E00. x", std::nullopt},         // three number characters
        {"1\u0301. x", numbered("1\u0301. ")},           // a digit with an accent is one character
        {"- \u0301x", std::nullopt},                     // blank and accent are one character: no "- "
    };
    for (const MarkCase& c : cases) {
        const std::optional<NoteMark::Match> found = NoteMark::match(QString::fromUtf8(c.line));
        // Fatal on a mismatch, so that when a match was found below, an expected one exists to
        // compare it with.
        ASSERT_EQ(found.has_value(), c.expected.has_value()) << c.line;
        if (found) {
            EXPECT_EQ(*found, *c.expected) << c.line << " gave " << found->mark.toStdString();
        }
    }
}

// Only the box at the very start turns: "[X] [x] task" keeps its second box, and "plain [ ]" has
// none to turn. The empty form "[]" becomes "[x]" and from there "[ ]", so turning twice does not
// bring back the text as typed.
TEST(NoteMark, FlipsOnlyTickBoxesAndKeepsTheRestOfTheLine) {
    const struct {
        const char* line;
        std::optional<QString> flipped;
    } cases[] = {
        {"[] task", QStringLiteral("[x] task")},
        {"[x] task", QStringLiteral("[ ] task")},
        {"[X] [x] task", QStringLiteral("[ ] [x] task")},
        {"- [ ] a [ ]", QStringLiteral("- [x] a [ ]")},
        {"- [X] a", QStringLiteral("- [ ] a")},
        {"- a", std::nullopt},
        {"plain [ ]", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NoteMark::flipped(QString::fromUtf8(c.line)), c.flipped) << c.line;
}

// A new list line repeats the mark before it, with a number raised by one and its dot or bracket
// kept, so "9) " gives "10) ". Digits outside ASCII are not counted on: both forms of three are
// followed by 2. A tick box starts open whatever the last one was, and "[]" is written out as "[
// ]".
TEST(NoteMark, ContinuesListsOnTheNextLine) {
    const struct {
        // Fields in order: the text without its mark, the kind, whether it is done, and the mark
        // as typed.
        NoteItem item;
        const char* continued;
    } cases[] = {
        {{"a", Kind::text, false, ""}, ""},
        {{"a", Kind::bullet, false, "* "}, "* "},
        {{"a", Kind::numbered, false, "1. "}, "2. "},
        {{"a", Kind::numbered, false, "9) "}, "10) "},
        {{"a", Kind::numbered, false, "99. "}, "100. "},
        {{"a", Kind::numbered, false, "\u4E09. "}, "2. "},
        {{"a", Kind::numbered, false, "\u0663) "}, "2) "},
        {{"a", Kind::todo, true, "- [x] "}, "- [ ] "},
        {{"a", Kind::todo, true, "[X] "}, "[ ] "},
        {{"a", Kind::todo, false, "[] "}, "[ ] "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NoteMark::continued(c.item), QString::fromUtf8(c.continued)) << c.item.mark.toStdString();
    // A hundredth entry no longer reads as a list mark.
    EXPECT_FALSE(NoteMark::match(QStringLiteral("100. x")).has_value());
}

TEST(NoteText, ItemsFollowTheLinesOfTheText) {
    // The line break at the end opens one more, empty line, so five lines of writing give six
    // items. After "* " a tick box is not recognised and stays in the text as "[x] bread".
    const Note note{.text = QStringLiteral("Shop\n- [x] milk\n* [x] bread\n2) eggs\n  - not a bullet\n")};
    const QList<NoteItem> expected{
        {"Shop", Kind::text, false, ""},
        {"milk", Kind::todo, true, "- [x] "},
        {"[x] bread", Kind::bullet, false, "* "},
        {"eggs", Kind::numbered, false, "2) "},
        {"  - not a bullet", Kind::text, false, ""},
        {"", Kind::text, false, ""},
    };
    EXPECT_EQ(note.items(), expected);
    EXPECT_EQ(note.titleItem(), expected.first());
    EXPECT_EQ(note.todos(), QList<NoteItem>{expected.at(1)});
    EXPECT_EQ(note.doneCount(), 1);

    // An empty note still has one item, an empty line of text, which also serves as its title.
    EXPECT_EQ(Note{}.items(), (QList<NoteItem>{{"", Kind::text, false, ""}}));
    EXPECT_EQ(Note{}.titleItem(), (NoteItem{"", Kind::text, false, ""}));
    // A note whose first line carries a list mark has no title; the plain second line does not
    // step in.
    EXPECT_EQ(Note{.text = QStringLiteral("- a\nb")}.titleItem(), std::nullopt);
}

TEST(NoteText, CountsDoneTickBoxes) {
    const Note note{.text = QStringLiteral("- [x] a\n[ ] b\n[X] c\n[] d\nplain")};
    // All four boxes count, in any of their spellings, and only a and c are ticked.
    EXPECT_EQ(note.todos().size(), 4);
    EXPECT_EQ(note.doneCount(), 2);
}

// Marks are taken off line by line, and what remains must be white space, which includes the
// ideographic space U+3000. One letter on any line is enough to make the note not blank, and so is
// a recording without any text.
TEST(NoteText, BlankMeansOnlyMarksAndWhiteSpaceWithoutRecording) {
    const struct {
        const char* text;
        bool withRecording;
        bool blank;
    } cases[] = {
        {"", false, true},
        {"", true, false},
        {"[ ] \n1. \n- ", false, true},
        {"[ ] \n1. \n- x", false, false},
        {"[ ] a\n1. \n- ", false, false},
        {"  \n\t\n", false, true},
        {"\u3000", false, true},
    };
    for (const auto& c : cases) {
        Note note{.text = QString::fromUtf8(c.text)};
        if (c.withRecording)
            note.recording = Note::Recording{QStringLiteral("A.m4a"), 1, QList<int>(20, 0)};
        EXPECT_EQ(note.isBlank(), c.blank) << c.text << " recording " << c.withRecording;
    }
}

TEST(NoteText, TidiedDropsOnlyTrailingBlanksAndTabs) {
    // Blanks and tabs go from the end of each line, while leading blanks and empty lines stay. The
    // no-break space U+00A0 is kept: in the last written line only the ordinary blank after it is
    // dropped.
    const Note note{.text = QString::fromUtf8("a \t\n b c \n\n\u00A0x\u00A0 \n"), .tint = NoteTint::red,
                    .remindFired = true};
    const Note tidied = note.tidied();
    EXPECT_EQ(tidied.text, QString::fromUtf8("a\n b c\n\n\u00A0x\u00A0\n"));
    // The other fields come along unchanged.
    EXPECT_EQ(tidied.tint, NoteTint::red);
    EXPECT_TRUE(tidied.remindFired);
}

TEST(NoteText, TogglingTurnsOneTickBoxAndKeepsTheRest) {
    const Note note{.text = QStringLiteral("Title\n[] task\n- a\n- [x] done"), .tint = NoteTint::blue};
    // The index counts lines from 0, so 1 is the line with the box and not the first box.
    const std::optional<Note> once = note.toggling(1);
    ASSERT_TRUE(once);
    EXPECT_EQ(once->text, QStringLiteral("Title\n[x] task\n- a\n- [x] done"));
    EXPECT_EQ(once->tint, NoteTint::blue);
    const std::optional<Note> twice = once->toggling(1);
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->text, QStringLiteral("Title\n[ ] task\n- a\n- [x] done"));
    // Asked of the first note and not of the toggled one: its "[]" is still as typed, which shows
    // that toggling leaves the original alone and rewrites just the one line.
    EXPECT_EQ(note.toggling(3)->text, QStringLiteral("Title\n[] task\n- a\n- [ ] done"));

    // Past the end, before the start, a plain line and a bullet: none has a box to turn.
    for (qsizetype index : {qsizetype(4), qsizetype(-1), qsizetype(0), qsizetype(2)})
        EXPECT_FALSE(note.toggling(index).has_value()) << index;
}

TEST(NoteInline, FindsBoldRunsWithinOneLine) {
    const QList<NoteInline::Span> spans = NoteInline::spans(QStringLiteral("**a** and **bc**"));
    ASSERT_EQ(spans.size(), 2);
    // A range is a start and a length. In "**a** and **bc**" the opening asterisks take 0 and 1,
    // the letter is at 2 and the closing pair starts at 3.
    EXPECT_EQ(spans[0].inner, (NoteInline::Range{2, 1}));
    EXPECT_EQ(spans[0].delimiters[0], (NoteInline::Range{0, 2}));
    EXPECT_EQ(spans[0].delimiters[1], (NoteInline::Range{3, 2}));
    // The second run opens at 10, so its two letters start at 12 and its closing pair at 14.
    EXPECT_EQ(spans[1].inner, (NoteInline::Range{12, 2}));
    EXPECT_EQ(spans[1].delimiters[1], (NoteInline::Range{14, 2}));

    // Ranges count UTF-16 units: the emoji before the run takes two.
    const QList<NoteInline::Span> wide = NoteInline::spans(QString::fromUtf8("\U0001F600**b**"));
    ASSERT_EQ(wide.size(), 1);
    EXPECT_EQ(wide[0].inner, (NoteInline::Range{4, 1}));
}

// Four asterisks with nothing between them are no run, and a run cannot cross a line break, so
// both stay as typed. Of the six asterisks in "***a***" the two pairs are dropped and one remains
// on either side.
TEST(NoteInline, RenderedDropsTheDelimiters) {
    const struct {
        const char* text;
        const char* rendered;
    } cases[] = {
        {"**a** and **b**", "a and b"},
        {"****", "****"},
        {"**a\nb**", "**a\nb**"},
        {"no bold", "no bold"},
        {"***a***", "*a*"},
        {"x **\u4E2D\u6587** y", "x \u4E2D\u6587 y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NoteInline::rendered(QString::fromUtf8(c.text)), QString::fromUtf8(c.rendered)) << c.text;
    EXPECT_TRUE(NoteInline::spans(QStringLiteral("****")).isEmpty());
}
