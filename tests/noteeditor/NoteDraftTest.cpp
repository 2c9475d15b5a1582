// The draft's commands: reminders and the live commit, list marks and bold on the text view,
// Return continuing a list, box clicks and the tick they draw, undo, and input methods composing.
#include "core/NoteMark.h"
#include "core/NoteTint.h"
#include "notes/NoteDraft.h"
#include "notes/NoteHighlighter.h"
#include "notes/NoteTextView.h"
#include "platform/Appearance.h"

#include <QImage>
#include <QInputMethodEvent>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Drives a draft alone and behind a text view. The reminder tests replace the draft's clock,
// authorization and live commit, so outcomes hang on one fixed time and commits can be counted.
// The text tests build a view on the draft, place the selection through the view's cursor, then
// call the draft or send key, mouse and input method events to the view. Undo goes through the
// view, and the draft has to follow it back. The drawing test renders the view into an image and
// compares pixels with colours it works out itself.
const QDateTime present = QDateTime(QDate(2026, 3, 10), QTime(10, 20, 30), Qt::UTC);

// The commit closure captures `this`, so a Drafted has to stay where it was built: a copy would go
// on counting into the original's `commits`.
struct Drafted {
    NoteDraft draft;
    int commits = 0;
    Drafted() {
        draft.now = [] { return present; };
        draft.authorize = [] {};
        draft.commitLive = [this](const Note&) { ++commits; };
    }
};

// A draft with its text view, the caret at `caret` (or the selection [caret, end)).
struct Edited {
    // The view takes the draft's address, so the draft is declared first: it is built before the
    // view and destroyed after it.
    NoteDraft draft;
    NoteTextView view{&draft};
    // The text is set once the view exists, and must have reached it before positions in it mean
    // anything. An `end` of -1 asks for a bare caret. Otherwise the anchor stays at `caret` and
    // the cursor's own position is `end`.
    Edited(const QString& text, int caret, int end = -1) {
        draft.setText(text);
        QTextCursor cursor = view.textCursor();
        cursor.setPosition(caret);
        if (end >= 0)
            cursor.setPosition(end, QTextCursor::KeepAnchor);
        // textCursor() hands out a copy, so the selection takes effect in the view only once it is
        // set back.
        view.setTextCursor(cursor);
    }
};

} // namespace

// 12:07:42 floors to 12:07 and commits. 12:07:05 floors to the same minute, so it commits nothing.
// The two clears take the count from 2 to 4, although the second finds no reminder left to clear.
TEST(NoteDraftReminder, each_change_floors_to_the_minute_and_commits_live_once) {
    using R = Note::RepeatRule;
    Drafted d;
    d.draft.setReminder(QDateTime(QDate(2026, 3, 10), QTime(12, 7, 42), Qt::UTC), std::nullopt);
    EXPECT_EQ(d.draft.remindAt(), QDateTime(QDate(2026, 3, 10), QTime(12, 7), Qt::UTC));
    EXPECT_EQ(d.commits, 1);
    d.draft.setReminder(QDateTime(QDate(2026, 3, 10), QTime(12, 7, 5), Qt::UTC), std::nullopt);
    EXPECT_EQ(d.commits, 1) << "the same minute and rule change nothing";
    // Time and minute are as before; the new rule alone is enough to count as a change.
    d.draft.setReminder(QDateTime(QDate(2026, 3, 10), QTime(12, 7), Qt::UTC), R::daily);
    EXPECT_EQ(d.commits, 2);
    d.draft.clearReminder();
    d.draft.clearReminder();
    EXPECT_EQ(d.commits, 4) << "clearing always commits";
    EXPECT_FALSE(d.draft.remindAt());
}

// The present is 10:20:30 on 10 March. Daily from 9 March 8:00 skips 10 March 8:00, which has also
// passed, and lands on 11 March. No repeat gives 10:20:30 plus a minute, floored to 10:21;
// flooring the present itself would give 10:20, already 30 seconds gone.
TEST(NoteDraftReminder, rules_on_passed_and_missing_times) {
    using R = Note::RepeatRule;
    struct Case {
        const char* name;
        std::optional<QDateTime> before;
        std::function<void(NoteDraft&)> act;
        QDateTime expected;
        std::optional<R> rule;
    } cases[] = {
        {"every day on a passed time: the next daily turn", QDateTime(QDate(2026, 3, 9), QTime(8, 0), Qt::UTC),
         [](NoteDraft& d) { d.setReminder(R::daily); }, QDateTime(QDate(2026, 3, 11), QTime(8, 0), Qt::UTC), R::daily},
        {"no repeat on a passed time: a minute from now", QDateTime(QDate(2026, 3, 9), QTime(8, 0), Qt::UTC),
         [](NoteDraft& d) { d.setReminder(std::nullopt); }, QDateTime(QDate(2026, 3, 10), QTime(10, 21), Qt::UTC),
         std::nullopt},
        {"no repeat with no time: a minute from now, never the passed present minute", std::nullopt,
         [](NoteDraft& d) { d.setReminder(std::nullopt); }, QDateTime(QDate(2026, 3, 10), QTime(10, 21), Qt::UTC),
         std::nullopt},
        {"no repeat on a future time keeps it", QDateTime(QDate(2026, 3, 12), QTime(9, 0), Qt::UTC),
         [](NoteDraft& d) { d.setReminder(std::nullopt); }, QDateTime(QDate(2026, 3, 12), QTime(9, 0), Qt::UTC),
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drafted d;
        // A passed time given outright is taken as it is, which lets the cases start from one. The
        // case without `before` acts on a draft that has no time at all.
        if (c.before)
            d.draft.setReminder(*c.before, std::nullopt);
        c.act(d.draft);
        EXPECT_EQ(d.draft.remindAt(), c.expected);
        EXPECT_EQ(d.draft.remindRule(), c.rule);
    }
}

// The note rang for 9:20:30 and was acknowledged. Moving it to 8:20:30, still in the past, keeps
// the fired flag but drops the acknowledgement. Moving it to 12:20:30 clears the fired flag too,
// as that time has yet to come.
TEST(NoteDraftReminder, a_rung_one_shot_set_again_in_the_past_stays_rung) {
    Note note;
    note.remindAt = present.addSecs(-3600);
    note.remindFired = true;
    note.remindAcked = present.addSecs(-60);
    NoteDraft draft(note);
    draft.now = [] { return present; };
    draft.authorize = [] {};
    draft.setReminder(present.addSecs(-7200), std::nullopt);
    EXPECT_TRUE(draft.remindFired());
    EXPECT_FALSE(draft.remindAcked());
    draft.setReminder(present.addSecs(7200), std::nullopt);
    EXPECT_FALSE(draft.remindFired());
}

// Following a time changes what the draft reports at once but leaves the commit owed. One
// commitOwed() settles both followed times, and a second call finds nothing owed.
TEST(NoteDraftReminder, a_typed_time_is_followed_but_written_to_the_line_only_on_commit) {
    Drafted d;
    // Typing 10:30 passes through "10:3", which reads as 10:03, a passed time. Had it been
    // committed on the way, the line would have held a reminder nobody meant.
    d.draft.followReminder(QDateTime(QDate(2026, 3, 10), QTime(10, 3), Qt::UTC), std::nullopt);
    d.draft.followReminder(QDateTime(QDate(2026, 3, 10), QTime(10, 30), Qt::UTC), std::nullopt);
    EXPECT_EQ(d.draft.remindAt(), QDateTime(QDate(2026, 3, 10), QTime(10, 30), Qt::UTC));
    EXPECT_EQ(d.commits, 0);
    d.draft.commitOwed();
    EXPECT_EQ(d.commits, 1);
    d.draft.commitOwed();
    EXPECT_EQ(d.commits, 1);
}

// "\r\n" has to become one break rather than two, and a lone "\r" becomes one as well. Qt's
// QTextDocument::toPlainText turns U+00A0 into an ordinary space, so the view's text must not lose
// it that way.
TEST(NoteDraftText, stored_line_breaks_become_the_editors_own) {
    Note note;
    note.text = QStringLiteral("one\r\ntwo\rthree\u00A0four");
    NoteDraft draft(note);
    NoteTextView view(&draft);
    EXPECT_EQ(draft.text(), QStringLiteral("one\ntwo\nthree\u00A0four"));
    EXPECT_EQ(view.text(), draft.text()) << "a no-break space stays one";
}

// In "9) eggs\nmilk" the second line starts at 8, so caret 10 is inside "milk"; its number is 9 +
// 1 and keeps the ")" of the line above. In the last case the cursor's position is 5, on the third
// line, yet the first is marked: the start of the selection decides.
TEST(NoteDraftText, list_marks_toggle_on_the_caret_line_only) {
    using M = NoteDraft::Mark;
    struct Case {
        const char* name;
        QString text;
        int caret, end;
        M mark;
        QString expected;
    } cases[] = {
        {"bullet on a plain line", "milk", 2, -1, M::bullet, "- milk"},
        {"bullet off", "- milk", 3, -1, M::bullet, "milk"},
        {"bullet replaces a box", "- [ ] milk", 0, -1, M::bullet, "- milk"},
        {"number under a numbered line continues it", "9) eggs\nmilk", 10, -1, M::number, "9) eggs\n10) milk"},
        {"number on the first line", "milk", 0, -1, M::number, "1. milk"},
        {"number off", "1. milk", 0, -1, M::number, "milk"},
        {"box on a ticked line opens it", "- [x] milk", 0, -1, M::box, "- [ ] milk"},
        {"box off", "- [ ] milk", 0, -1, M::box, "milk"},
        {"a selection over three lines marks the first", "a\nb\nc", 0, 5, M::bullet, "- a\nb\nc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edited e(c.text, c.caret, c.end);
        e.draft.toggleMark(c.mark);
        EXPECT_EQ(e.draft.text(), c.expected);
        EXPECT_EQ(e.view.text(), c.expected);
        // Swapping "- [ ] " for "- " both removes and inserts, so the two edits must share one
        // undo step. The draft is read after the view's undo to show that it follows.
        e.view.undo();
        EXPECT_EQ(e.draft.text(), c.text) << "one undoable step";
    }
}

// Positions count UTF-16 units. Framing "hi" at 4 to 6 shifts its end by the two opening asterisks
// to 8, short of the closing ones. Unframing takes a selection that includes the markers, 4 to 10,
// and leaves its end at 6. The emoji is two units long, so its framed text measures 6 and the bare
// one ends at 2.
TEST(NoteDraftText, bold_wraps_and_unwraps_the_selection) {
    struct Case {
        const char* name;
        QString text;
        int start, end;
        QString expected;
        int caret;
    } cases[] = {
        {"an empty selection gets both markers, the caret between", "ab", 1, 1, "a****b", 3},
        {"a word is framed and stays selected", "say hi", 4, 6, "say **hi**", 8},
        {"a framed word is unframed", "say **hi**", 4, 10, "say hi", 6},
        {"an emoji keeps every unit", "**\U0001F600**", 0, 6, "\U0001F600", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edited e(c.text, c.start, c.end == c.start ? -1 : c.end);
        e.draft.wrapSelection(QStringLiteral("**"));
        EXPECT_EQ(e.draft.text(), c.expected);
        EXPECT_EQ(e.view.textCursor().position(), c.caret);
    }
}

// A ticked item is followed by an open box, and "[]" by "[ ]". Return on an item with nothing
// after its mark removes the mark and adds no line, which is how a list ends.
TEST(NoteTextView, return_continues_or_ends_a_list_in_one_undoable_step) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"- milk", "- milk\n- "},
        {"1. eggs", "1. eggs\n2. "},
        {"9) eggs", "9) eggs\n10) "},
        {"- [x] done", "- [x] done\n- [ ] "},
        {"[] tea", "[] tea\n[ ] "},
        {"- ", ""},
        {"- [ ]  ", ""},
        {"plain", "plain\n"},
        // "100. " has three digits: no mark, so no continuation.
        {"99. x\n100. y", "99. x\n100. y\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The size is taken after decoding to UTF-16, the unit of cursor positions, so the caret
        // stands at the very end of the text.
        Edited e(QString::fromUtf8(c.text), int(QString::fromUtf8(c.text).size()));
        QTest::keyClick(&e.view, Qt::Key_Return);
        EXPECT_EQ(e.draft.text(), QString::fromUtf8(c.expected));
        e.view.undo();
        EXPECT_EQ(e.draft.text(), QString::fromUtf8(c.text));
    }
}

// Caret 3 sits right before the space inside the first box, the character the first click
// replaces, so an edit made through the visible cursor would show as a moved caret.
TEST(NoteTextView, a_click_on_a_box_ticks_it_and_leaves_the_caret) {
    Edited e(QStringLiteral("- [ ] milk\n[] tea"), 3);
    e.view.resize(300, 200);
    e.view.show();
    for (const auto& [line, after] : {std::pair{0, "- [x] milk\n[] tea"}, std::pair{1, "- [x] milk\n[x] tea"}}) {
        // The block and its box are looked up anew for each line, because the previous click has
        // edited the document.
        const std::optional<QRectF> box = e.view.boxOf(e.view.document()->findBlockByNumber(line));
        ASSERT_TRUE(box);
        // 2 pt outside the box still counts.
        QTest::mouseClick(e.view.viewport(), Qt::LeftButton, {}, (box->topLeft() - QPointF(2, 2)).toPoint());
        EXPECT_EQ(e.draft.text(), QString::fromUtf8(after));
    }
    EXPECT_EQ(e.view.textCursor().position(), 3);
    // One undo takes back the second tick and keeps the first: two clicks are two undo steps.
    e.view.undo();
    EXPECT_EQ(e.draft.text(), QStringLiteral("- [x] milk\n[] tea"));
}

// Each press of a double click turns the box over: it ends as it was, nothing selected.
TEST(NoteTextView, a_double_click_on_a_box_leaves_it_as_it_was) {
    Edited e(QStringLiteral("- [ ] milk"), 8);
    e.view.resize(300, 200);
    e.view.show();
    const std::optional<QRectF> box = e.view.boxOf(e.view.document()->firstBlock());
    ASSERT_TRUE(box);
    QTest::mouseDClick(e.view.viewport(), Qt::LeftButton, {}, box->center().toPoint());
    EXPECT_EQ(e.draft.text(), QStringLiteral("- [ ] milk"));
    // Qt's text widgets select the word under a double click by default, so a press on a box must
    // not get that treatment.
    EXPECT_FALSE(e.view.textCursor().hasSelection());
    EXPECT_EQ(e.view.textCursor().position(), 8);
}

TEST(NoteTextView, a_ticked_box_shows_a_tick_in_the_paper_colour) {
    // Read back at 4 pixels a point: the tick's foot is low in the box and its long arm ends
    // high on the right; the mirrored places (where an upside-down tick would run) show the
    // box's fill.
    constexpr int scale = 4;
    const QColor backdrop(255, 255, 255);
    struct Case {
        const char* name;
        bool dark;
        std::optional<NoteTint> tint;
    } cases[] = {{"light", false, std::nullopt}, {"dark", true, std::nullopt}, {"cream", false, NoteTint::cream}};
    for (const Case& c : cases) {
        // The appearance is applied before the view is built, and the ink below is read from that
        // view's palette.
        Appearance::apply(c.dark ? Appearance::Choice::dark : Appearance::Choice::light);
        Edited e(QStringLiteral("[x] done"), 0);
        e.draft.setTint(c.tint);
        e.view.resize(200, 60);
        // Four times the pixels with a device pixel ratio of 4: the view still paints in points,
        // and one point covers 4 by 4 pixels.
        QImage image(e.view.size() * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(backdrop);
        // DrawChildren without DrawWindowBackground keeps the view's own background out, so the
        // half-transparent fill lies on the backdrop that the expected colour is mixed with.
        e.view.render(&image, {}, {}, QWidget::DrawChildren);
        // Where the painted box sits, now that the text is laid out.
        const std::optional<QRectF> box = e.view.boxOf(e.view.document()->firstBlock());
        ASSERT_TRUE(box) << c.name;
        // Takes fractions of the box, 0,0 being its top left. boxOf answers in viewport
        // coordinates while the image covers the whole view, hence the added viewport position.
        const auto at = [&](double x, double y) {
            const QPointF point = QPointF(e.view.viewport()->pos()) + box->topLeft() +
                                  QPointF(x * box->width(), y * box->height());
            return image.pixelColor(int(point.x() * scale), int(point.y() * scale));
        };
        // The largest difference in a single channel: 255,255,255 against 250,240,255 gives 15.
        const auto distance = [](const QColor& a, const QColor& b) {
            return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                             std::abs(a.blue() - b.blue())});
        };
        const QColor paper = background(c.tint, c.dark);
        QColor ink = NoteHighlighter::inkFor(c.tint, e.view.palette().color(QPalette::Text));
        ink.setAlphaF(0.45);
        // The expected fill is mixed by QPainter in the same pixel format as the image, so both
        // round alike. Black ink at 0.45 over white would come out near 140 a channel.
        QImage fill(1, 1, QImage::Format_ARGB32_Premultiplied);
        fill.fill(backdrop);
        QPainter(&fill).fillRect(QRect(0, 0, 1, 1), ink);
        const QColor filled = fill.pixelColor(0, 0);
        // Samples may be 3 off, so colours more than 40 apart leave no pixel that could pass for
        // both tick and fill.
        ASSERT_GT(distance(paper, filled), 40) << c.name << ": tick and fill must differ to be told apart";
        for (const auto& [x, y] : {std::pair{0.22, 0.50}, std::pair{0.42, 0.72}, std::pair{0.78, 0.24}})
            EXPECT_LE(distance(at(x, y), paper), 3) << c.name << ": the tick at " << x << "," << y;
        // These are the foot and the arm's end turned upside down: 0.72 becomes 0.28, and 0.24
        // becomes 0.76.
        for (const auto& [x, y] : {std::pair{0.42, 0.28}, std::pair{0.78, 0.76}})
            EXPECT_LE(distance(at(x, y), filled), 3) << c.name << ": the fill at " << x << "," << y;
    }
    Appearance::apply(Appearance::Choice::system);
}

TEST(NoteTextView, styling_lives_in_the_layout_and_never_in_the_text) {
    Edited e(QStringLiteral("- [x] done\nsay **hi**"), 0);
    const QTextBlock ticked = e.view.document()->firstBlock();
    bool struck = false;
    for (const QTextLayout::FormatRange& range : ticked.layout()->formats())
        struck = struck || range.format.fontStrikeOut();
    EXPECT_TRUE(struck);
    const QTextBlock bold = ticked.next();
    bool heavy = false;
    // In "say **hi**" the opening markers take 4 and 5, so the bold range has to start at 6, on
    // the "h". Other ranges may lie on the same line, so the loop looks for one that fits.
    for (const QTextLayout::FormatRange& range : bold.layout()->formats())
        heavy = heavy || (range.format.fontWeight() == QFont::Bold && range.start == 6 && range.length >= 1);
    EXPECT_TRUE(heavy);
    EXPECT_EQ(e.draft.text(), QStringLiteral("- [x] done\nsay **hi**"));
    // Neither loading the text nor styling it may leave an undo step, or the first undo would not
    // take back the user's own edit.
    EXPECT_FALSE(e.view.document()->isUndoAvailable());
}

TEST(NoteTextView, an_input_methods_preedit_reaches_the_draft_only_when_committed) {
    Edited e(QStringLiteral("- "), 2);
    e.view.show();
    QInputMethodEvent preedit(QStringLiteral("mai niu nai"), {});
    QCoreApplication::sendEvent(&e.view, &preedit);
    EXPECT_TRUE(e.view.isComposing());
    EXPECT_EQ(e.draft.text(), QStringLiteral("- "));
    // A draft update while composing leaves the composition alone.
    e.draft.setText(QStringLiteral("- "));
    EXPECT_TRUE(e.view.isComposing());
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("买牛奶"));
    QCoreApplication::sendEvent(&e.view, &commit);
    EXPECT_FALSE(e.view.isComposing());
    EXPECT_TRUE(e.draft.text().endsWith(QStringLiteral("买牛奶")));
    // An input method asks for this rectangle to place its candidate window, so it must still be
    // valid after a commit.
    const QRect caret = e.view.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_TRUE(caret.isValid());
}
