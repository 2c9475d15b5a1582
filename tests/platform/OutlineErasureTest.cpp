// Lines drawn round text (a dialog's box, a button's outline, a table's rules) and the branches
// of a terminal's tree are painted over before a screen is read; the letters stay as they are.
#include "platform/tesseract/OutlineErasure.h"
#include "support/PictureFixtures.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::test;
using tesseract_module::OutlineErasure;

namespace {

QImage grey(const QImage& picture) { return picture.convertToFormat(QImage::Format_Grayscale8); }

// How many pixels of `rect` differ between the two pictures.
int changedWithin(const QImage& a, const QImage& b, const QRect& rect) {
    int changed = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            changed += a.constScanLine(y)[x] != b.constScanLine(y)[x] ? 1 : 0;
    return changed;
}

// How many pixels of `rect` are darker than paper.
int inkWithin(const QImage& picture, const QRect& rect) {
    int ink = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ink += picture.constScanLine(y)[x] < 200 ? 1 : 0;
    return ink;
}

} // namespace

// A message in a box and two buttons drawn round their words, as a dialog shows them.
TEST(OutlineErasure, a_box_and_buttons_drawn_round_words_are_painted_over) {
    QImage picture = printed({{QStringLiteral("The picture has changes."), QPoint(30, 44), latinFont, 15},
                              {QStringLiteral("Write them back?"), QPoint(30, 66), latinFont, 15},
                              {QStringLiteral("Write Back"), QPoint(34, 122), latinFont, 15},
                              {QStringLiteral("Cancel"), QPoint(164, 122), latinFont, 15}},
                             QSize(320, 150));
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(QRectF(20.5, 20.5, 280, 58));
        painter.drawRoundedRect(QRectF(26.5, 102.5, 100, 28), 14, 14);
        painter.drawRoundedRect(QRectF(156.5, 102.5, 64, 28), 14, 14);
    }
    const QImage before = grey(picture);
    const QImage after = OutlineErasure::erased(before);
    // The strokes are gone…
    EXPECT_EQ(inkWithin(after, QRect(18, 18, 5, 64)), 0) << "the box's left side";
    EXPECT_EQ(inkWithin(after, QRect(40, 100, 60, 5)), 0) << "the first button's top";
    EXPECT_EQ(inkWithin(after, QRect(218, 108, 5, 18)), 0) << "the second button's right end";
    // …and every letter stays as it was.
    EXPECT_EQ(changedWithin(before, after, QRect(28, 28, 260, 44)), 0);
    EXPECT_EQ(changedWithin(before, after, QRect(33, 108, 88, 18)), 0);
    EXPECT_EQ(changedWithin(before, after, QRect(163, 108, 50, 18)), 0);
}

// Letters of a heading tall and narrow as a stroke, over lines of ordinary text, and an
// underline: nothing is painted over.
TEST(OutlineErasure, tall_letters_and_rules_without_letters_inside_stay) {
    QImage picture = printed({{QStringLiteral("Ill"), QPoint(20, 60), latinFont, 56},
                              {QStringLiteral("first line of the text"), QPoint(20, 90), latinFont, 14},
                              {QStringLiteral("second line of the text"), QPoint(20, 110), latinFont, 14}},
                             QSize(300, 130));
    {
        QPainter painter(&picture);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(QPoint(20, 66), QPoint(280, 66));
    }
    const QImage before = grey(picture);
    EXPECT_EQ(OutlineErasure::erased(before), before);
}

// A tree of devices as a terminal lists it: the branch that joins three lines goes, the
// names it leads to stay.
TEST(OutlineErasure, a_trees_branches_go_and_the_names_they_lead_to_stay) {
    const QString mono = QStringLiteral("DejaVu Sans Mono");
    QList<PrintedLine> lines;
    const QStringList rows{QStringLiteral("sda        8:0"), QStringLiteral("├─sda1     8:1"),
                           QStringLiteral("├─sda2     8:2"), QStringLiteral("└─sda3     8:3")};
    for (qsizetype i = 0; i < rows.size(); ++i)
        lines.append({rows[i], QPoint(10, 24 + int(i) * 17), mono, 14});
    const QImage before = grey(printed(lines, QSize(200, 100)));
    const QImage after = OutlineErasure::erased(before);
    const int branchRight = 10 + 2 * 8; // two cells of the font, about 8.4 pixels each
    EXPECT_LT(inkWithin(after, QRect(10, 30, branchRight - 10, 60)), inkWithin(before, QRect(10, 30, branchRight - 10, 60)) / 4)
        << "most of the branch is painted over";
    EXPECT_EQ(changedWithin(before, after, QRect(branchRight + 2, 0, 200 - branchRight - 2, 100)), 0)
        << "the names and numbers beside it stay";
    EXPECT_EQ(changedWithin(before, after, QRect(0, 0, 200, 12)), 0) << "the line above the tree";
}
