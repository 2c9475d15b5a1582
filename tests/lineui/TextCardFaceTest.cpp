#include "lineui/TextCardFace.h"
#include "platform/OutsideText.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

const QString M = QString(QChar(OutsideText::mark));

// The text area of a card's face (the caption under it counts characters, so it is left out).
QImage face(const QString& text) {
    Tolped card;
    card.payload = Payload::text(text);
    card.origin = Origin(QStringLiteral("Editor"));
    QImage image(158, 112, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    TextCardFace::paint(painter, card, TextCardFace::shownText(text), QRectF(0, 0, 158, 112), false);
    return image.copy(TextCardFace::textArea(QRectF(4, 4, 150, 104), true).toAlignedRect());
}

// The caption strip under the text.
QImage captionOf(const Origin& origin) {
    Tolped card;
    card.payload = Payload::text(QStringLiteral("twelve chars"));
    card.origin = origin;
    QImage image(158, 112, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    TextCardFace::paint(painter, card, card.payload.asText()->text, QRectF(0, 0, 158, 112), false);
    const QRect text = TextCardFace::textArea(QRectF(4, 4, 150, 104), true).toAlignedRect();
    return image.copy(QRect(0, text.bottom() + 1, 158, 112 - text.bottom() - 1));
}

TEST(TextCardFaceTest, ControlsAndDirectionMarksDrawAsMarksButTabsAndBreaksStay) {
    struct Case {
        const char* name;
        QString text;
        QString drawnAs;
    };
    const Case cases[] = {
        {"start of heading", QStringLiteral("abc\x01""def"), QStringLiteral("abc") + M + QStringLiteral("def")},
        {"escape sequence", QStringLiteral("red \x1b[31mtext"), QStringLiteral("red ") + M + QStringLiteral("[31mtext")},
        {"bell and null", QString(QStringLiteral("a\x07")) + QChar(0) + QStringLiteral("b"), QStringLiteral("a") + M + M + QStringLiteral("b")},
        {"form feed and next line", QStringLiteral("a\x0c\u0085z"), QStringLiteral("a") + M + M + QStringLiteral("z")},
        {"override in a file name", QStringLiteral("invoice\u202Efdp.exe\u202C done"),
         QStringLiteral("invoice") + M + QStringLiteral("fdp.exe") + M + QStringLiteral(" done")},
        {"carriage return and line feed", QStringLiteral("one\r\ntwo"), QStringLiteral("one\ntwo")},
        {"lone carriage return", QStringLiteral("one\rtwo"), QStringLiteral("one\ntwo")},
        {"Hebrew", QStringLiteral("שלום 12"), QStringLiteral("שלום 12")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextCardFace::shownText(c.text), c.drawnAs) << c.name;
        EXPECT_EQ(face(c.text), face(c.drawnAs)) << c.name;
    }
    EXPECT_NE(face(QStringLiteral("one\ntwo")), face(QStringLiteral("onetwo")));
    EXPECT_EQ(TextCardFace::shownText(QStringLiteral("a\tb")), QStringLiteral("a\tb"));
}

// Unmarked, the override made "invoice\u202Efdp.exe\u202C done" look like "invoiceexe.pdf done"; the
// controls must draw as a real glyph, neither as nothing nor as the box of a missing one.
TEST(TextCardFaceTest, TheMarkIsDrawnAndADisguisedNameLooksUnlikeWhatItPretends) {
    EXPECT_NE(face(QStringLiteral("invoice\u202Efdp.exe\u202C done")), face(QStringLiteral("invoiceexe.pdf done")));
    EXPECT_NE(face(QStringLiteral("a\u0007b")), face(QStringLiteral("ab")));
    const QImage mark = face(M);
    EXPECT_NE(mark, face(QString()));
    EXPECT_NE(mark, face(QStringLiteral("\u0378")));  // unassigned: the font's missing-glyph box
}

// The cursor positions of a line laid out left to right, one per place in the text.
QList<double> cursorXs(const QString& whole) {
    QTextLayout layout(whole, QFont());
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    QList<double> xs;
    for (int i = 0; i <= whole.size(); ++i)
        xs.append(line.cursorToX(i));
    return xs;
}

TEST(TextCardFaceTest, ADirectionOverrideEndsWithTheCardsText) {
    const QString card = QString(QChar(0x202E)) + QStringLiteral("abc");  // right-to-left override, never closed
    // Unclosed, the override turns the "Z" that follows the card's text around and puts it
    // in front of that text.
    const QList<double> bare = cursorXs(QStringLiteral("A") + card + QStringLiteral("Z"));
    EXPECT_LT(bare.last(), bare[bare.size() - 2]);
    // As an isolate, the "Z" runs left to right after everything the card's text drew.
    const QList<double> isolated = cursorXs(QStringLiteral("A") + OutsideText::isolated(card) + QStringLiteral("Z"));
    const double zStart = isolated[isolated.size() - 2];
    EXPECT_GT(isolated.last(), zStart);
    for (qsizetype i = 0; i + 2 < isolated.size(); ++i)
        EXPECT_LE(isolated[i], zStart) << i;
}

// Whether `part`, found in `whole`, is laid out left to right, and where it starts and ends.
struct Stretch {
    bool leftToRight = true;
    double left = 0;
    double right = 0;
};

Stretch runOf(const QString& whole, const QString& part) {
    const QList<double> xs = cursorXs(whole);
    const qsizetype at = whole.indexOf(part);
    Stretch run;
    for (qsizetype i = at; i < at + part.size(); ++i)
        run.leftToRight = run.leftToRight && xs[i] < xs[i + 1];
    run.left = std::min(xs[at], xs[at + part.size()]);
    run.right = std::max(xs[at], xs[at + part.size()]);
    return run;
}

// Bare, a name reorders the time and count behind it: "Evil\u202EppA" turned them around
// ("Evil22 · 91:12 · App"), and a Hebrew or Arabic name draws the count before the time. The
// caption keeps them in order after the name.
TEST(TextCardFaceTest, ACaptionKeepsItsTimeAndCountInOrderAfterTheName) {
    const QDateTime at(QDate(2024, 3, 4), QTime(21, 12));
    const QString time = QStringLiteral("21:12");
    const QString count = QStringLiteral("19");
    for (const QString& app : {QStringLiteral("Evil\u202EppA"), QStringLiteral("דואר"), QStringLiteral("بريد")}) {
        const Origin origin(app, at);
        const QString caption = *origin.caption(Payload::text(QStringLiteral("nineteen characters")), 500);

        const QString bare = app + Origin::separator + time + Origin::separator + count;
        const Stretch bareTime = runOf(bare, time);
        EXPECT_FALSE(bareTime.leftToRight && bareTime.right < runOf(bare, count).left) << qPrintable(app);

        const Stretch timeRun = runOf(caption, time);
        const Stretch countRun = runOf(caption, count);
        EXPECT_TRUE(timeRun.leftToRight) << qPrintable(app);
        EXPECT_TRUE(countRun.leftToRight) << qPrintable(app);
        EXPECT_LT(timeRun.right, countRun.left) << qPrintable(app);
        EXPECT_LT(runOf(caption, app.right(3)).right, timeRun.left) << qPrintable(app);
    }

    // Drawn, the caption is the one of the name with its override as a mark.
    const Origin evil(QStringLiteral("Evil\u202EppA"), at);
    EXPECT_EQ(captionOf(evil), captionOf(Origin(QStringLiteral("Evil") + M + QStringLiteral("ppA"), at)));
    EXPECT_NE(captionOf(evil), captionOf(Origin(QStringLiteral("EvilApp"), at)));
}

} // namespace
