#include "lineui/TextCardFace.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

// The text area of a card's face (the caption under it counts characters, so it is left out).
QImage face(const QString& text) {
    Tolped card;
    card.payload = Payload::text(text);
    card.origin = Origin(QStringLiteral("Editor"));
    QImage image(158, 112, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    TextCardFace::paint(painter, card, QRectF(0, 0, 158, 112), false);
    return image.copy(TextCardFace::textArea(QRectF(4, 4, 150, 104), true).toAlignedRect());
}

TEST(TextCardFaceTest, ControlCharactersDrawAsNothingButTabsAndBreaksStay) {
    struct Case {
        const char* name;
        QString text;
        QString drawnAs;
    };
    const Case cases[] = {
        {"start of heading", QStringLiteral("abc\x01""def"), QStringLiteral("abcdef")},
        {"escape sequence", QStringLiteral("red \x1b[31mtext"), QStringLiteral("red [31mtext")},
        {"bell and null", QString(QStringLiteral("a\x07")) + QChar(0) + QStringLiteral("b"), QStringLiteral("ab")},
        {"carriage return and line feed", QStringLiteral("one\r\ntwo"), QStringLiteral("one\ntwo")},
        {"lone carriage return", QStringLiteral("one\rtwo"), QStringLiteral("one\ntwo")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextCardFace::shownText(c.text), c.drawnAs) << c.name;
        EXPECT_EQ(face(c.text), face(c.drawnAs)) << c.name;
    }
    EXPECT_NE(face(QStringLiteral("one\ntwo")), face(QStringLiteral("onetwo")));
    EXPECT_EQ(TextCardFace::shownText(QStringLiteral("a\tb")), QStringLiteral("a\tb"));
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
    const QList<double> isolated = cursorXs(QStringLiteral("A") + TextCardFace::isolated(card) + QStringLiteral("Z"));
    const double zStart = isolated[isolated.size() - 2];
    EXPECT_GT(isolated.last(), zStart);
    for (qsizetype i = 0; i + 2 < isolated.size(); ++i)
        EXPECT_LE(isolated[i], zStart) << i;
}

} // namespace
