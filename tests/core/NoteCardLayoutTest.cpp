/*
 * Turns notes into card arrangements and checks the rows, items and two heights that come back. A
 * line of text becomes one row; rows stack from y 26 at 16 points per wrapped line, with 28 points
 * below the last. fullHeight is the space the rows need and height the space the card takes, and
 * the two part once the text grows long. Line counts come from measuring with the application
 * font, so a test that changes that font has to put it back for the others.
 */
#include "core/NoteCardLayout.h"

#include <QFont>
#include <QGuiApplication>
#include <gtest/gtest.h>

// GCC 12 reports fields left out of a designated initializer even though they have defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace quillane;

// Heights depend on the pinned test font (DejaVu Sans); at 12 px about 26 'x' fit in the
// 188-point measuring width of a plain line.
namespace {

// Joins the words with single blanks and drops the last one, so words(8) is 39 characters and can
// wrap at any blank.
QString words(int count) {
    return QStringLiteral("word ").repeated(count).trimmed();
}

// Leaves all other fields at their defaults, so the arrangement depends on the text and the
// current font.
NoteCardLayout::Arrangement arranged(const QString& text) {
    return NoteCardLayout::arrange(Note{.text = text});
}

} // namespace

TEST(NoteCardLayout, EmptyNoteIsTheSmallestCard) {
    const NoteCardLayout::Arrangement empty = arranged(QString());
    // Fatal, because rows[0] below would read past the end of an empty list.
    ASSERT_EQ(empty.rows.size(), 1);
    EXPECT_EQ(empty.rows[0].rect, QRectF(10, 26, 190, 16));
    EXPECT_EQ(empty.rows[0].lines, 1);
    EXPECT_FALSE(empty.rows[0].box.has_value());
    // 26 above the row, 16 for its single line and 28 below make 70.
    EXPECT_EQ(empty.fullHeight, 70);
    EXPECT_EQ(empty.height, 70);
    EXPECT_EQ(empty.items, Note{}.items());

    Note withRecording;
    withRecording.recording = Note::Recording{QStringLiteral("A.m4a"), 3, QList<int>(20, 50)};
    const NoteCardLayout::Arrangement recorded = NoteCardLayout::arrange(withRecording);
    // A recording adds 28 points to the 70 of the empty card, and the card grows with it.
    EXPECT_EQ(recorded.fullHeight, 98);
    EXPECT_EQ(recorded.height, 98);
}

// Two clamps act here: a row shows at most three lines, so 25 words stay at 102, and the card
// stops growing at 236. Twelve rows need 26 + 12 * 16 + 28 = 246 and so scroll, while nine need
// 198 and fit. A list mark takes width from its line: 24 letters fit alone but wrap after "- ".
TEST(NoteCardLayout, HeightFollowsTheWrappedTextWithinItsClamps) {
    const struct {
        const char* what;
        QString text;
        // One entry for each row, holding its line count after the clamp to three.
        QList<int> lines;
        double fullHeight;
        double height;
    } cases[] = {
        {"one short line", QStringLiteral("hello"), {1}, 70, 70},
        {"two lines of words", words(8), {2}, 86, 86},
        {"three lines of words", words(11), {3}, 102, 102},
        {"five lines show three", words(25), {3}, 102, 102},
        {"a long word breaks inside", QString(40, u'x'), {2}, 86, 86},
        {"a marked line measures narrower", QStringLiteral("- ") + QString(24, u'x'), {2}, 86, 86},
        {"the same text unmarked fits", QString(24, u'x'), {1}, 70, 70},
        {"bold is measured without asterisks", QStringLiteral("**") + QString(26, u'x') + QStringLiteral("**"), {1}, 70, 70},
        {"unpaired asterisks are text", QStringLiteral("**") + QString(26, u'x') + QStringLiteral("*"), {2}, 86, 86},
        {"twelve lines scroll", QStringLiteral("a\n").repeated(11) + QStringLiteral("a"),
         QList<int>(12, 1), 246, 236},
        {"nine lines fit", QStringLiteral("a\n").repeated(8) + QStringLiteral("a"), QList<int>(9, 1), 198, 198},
    };
    for (const auto& c : cases) {
        const NoteCardLayout::Arrangement arrangement = arranged(c.text);
        QList<int> lines;
        for (const NoteCardLayout::Row& row : arrangement.rows) {
            lines.append(row.lines);
            EXPECT_EQ(row.rect.height(), 16 * row.lines) << c.what;
        }
        EXPECT_EQ(lines, c.lines) << c.what;
        EXPECT_EQ(arrangement.fullHeight, c.fullHeight) << c.what;
        EXPECT_EQ(arrangement.height, c.height) << c.what;
    }
}

TEST(NoteCardLayout, RowsStackWithBoxesNumbersAndBullets) {
    const NoteCardLayout::Arrangement arrangement =
        arranged(QStringLiteral("1. a\n1. b\nplain\n5. c\n- d\n[ ] e\n[x] ") + words(8));
    const auto& rows = arrangement.rows;
    ASSERT_EQ(rows.size(), 7);

    // Numbers come from the position within a run of numbered lines, not from the typed digits:
    // the second "1." shows 2, and "5." shows 1 because the plain line ended the run.
    const QList<std::optional<int>> numbers{1, 2, std::nullopt, 1, std::nullopt, std::nullopt, std::nullopt};
    // Running top edge: a row must start where the one before it ends, without a gap.
    double top = 26;
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].index, i);
        EXPECT_EQ(rows[i].number, numbers[i]) << i;
        EXPECT_EQ(rows[i].bullet, i == 4) << i;
        EXPECT_EQ(rows[i].rect.top(), top) << i;
        EXPECT_EQ(rows[i].rect.left(), 10);
        EXPECT_EQ(rows[i].rect.width(), 190);
        EXPECT_EQ(rows[i].box.has_value(), i >= 5) << i;
        top += rows[i].rect.height();
    }
    // A tick box is inset by one point at the top and the bottom of its row, so one line gives 16
    // - 2 = 14.
    EXPECT_EQ(rows[5].box, QRectF(10, rows[5].rect.top() + 1, 20, 14));
    ASSERT_EQ(rows[6].lines, 2);
    // The box spans all lines of its row: 2 * 16 - 2 = 30.
    EXPECT_EQ(rows[6].box, QRectF(10, rows[6].rect.top() + 1, 20, 30));
    // Eight lines in seven rows bring top to 26 + 128 = 154, so the full height is 182.
    EXPECT_EQ(arrangement.fullHeight, top + 28);
    EXPECT_EQ(arrangement.items.size(), 7);
    EXPECT_EQ(arrangement.items[6].mark, QStringLiteral("[x] "));
}

TEST(NoteCardLayout, MeasuresAgainAfterTheApplicationFontChanges) {
    const QFont original = QGuiApplication::font();
    const QString narrowLetters(40, u'i');
    EXPECT_EQ(arranged(narrowLetters).rows[0].lines, 1);

    QFont monospaced(QStringLiteral("DejaVu Sans Mono"));
    monospaced.setPixelSize(13);
    QGuiApplication::setFont(monospaced);
    // Same text as before under another font: a line count remembered from the first call would
    // give 1 here.
    const int linesInMonospace = arranged(narrowLetters).rows[0].lines;
    // Restored before the checks, since the font belongs to the whole process and other tests
    // measure with it.
    QGuiApplication::setFont(original);

    EXPECT_EQ(linesInMonospace, 2);
    EXPECT_EQ(arranged(narrowLetters).rows[0].lines, 1);
}

// A note of megabytes costs a card what a long one does: the card scrolls through the first 500
// lines, shows of a line what its three lines hold, and is done, or not, by every tick box of
// the whole note.
TEST(NoteCardLayout, AHugeNoteShowsItsStartAndIsDoneByAllOfIt) {
    QStringList lines;
    for (int i = 0; i < 600; ++i)
        lines.append(QStringLiteral("- [x] ticked %1").arg(i));
    lines.append(QStringLiteral("- [ ] the last one, still open"));
    Note note;
    note.text = lines.join('\n');
    NoteCardLayout::Arrangement arrangement = NoteCardLayout::arrange(note);
    ASSERT_EQ(arrangement.rows.size(), NoteCardLayout::mostRows);
    EXPECT_EQ(arrangement.fullHeight, 26 + 16 * double(NoteCardLayout::mostRows) + 18 + 10);
    EXPECT_FALSE(arrangement.allDone) << "the open box past the rows counts";

    lines.last() = QStringLiteral("- [x] the last one, done");
    note.text = lines.join('\n');
    EXPECT_TRUE(NoteCardLayout::arrange(note).allDone);

    note.text = QStringLiteral("Title\n") + QString(100'000, QLatin1Char('w'));
    arrangement = NoteCardLayout::arrange(note);
    ASSERT_EQ(arrangement.rows.size(), 2);
    EXPECT_EQ(arrangement.rows[1].lines, 3);
    // The long line is cut before it is measured; the extra one in the limit leaves room for the
    // ellipsis.
    EXPECT_LE(arrangement.items[1].text.size(), 2 * NoteCardLayout::mostMeasuredCharacters + 1);
    EXPECT_TRUE(arrangement.items[1].text.endsWith(QStringLiteral("…")));
}
