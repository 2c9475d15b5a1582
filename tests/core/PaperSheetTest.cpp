/*
 * Checks that a sheet takes its colour from the note's background and paints just the frame it is
 * given, by comparing the pixels of an in-memory picture.
 */
#include "core/PaperSheet.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Paints the sheet into the middle of a transparent picture and reports whether exactly
// that frame took the colour.
void expectPainted(const PaperSheet& sheet, bool dark) {
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QRect frame(5, 4, 30, 20);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        sheet.paint(painter, frame, dark);
    }
    const QRgb expected = sheet.colour(dark).rgba();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // The frame covers x 5 to 34 and y 4 to 23, so a sheet one pixel too large or too
            // small fails.
            const QRgb wanted = frame.contains(x, y) ? expected : qRgba(0, 0, 0, 0);
            ASSERT_EQ(pixel, wanted) << x << "," << y;
        }
    }
}

} // namespace

TEST(PaperSheet, FillsItsFrameWithTheNotesPaper) {
    EXPECT_EQ(PaperSheet(NoteTint::green).colour(true), background(NoteTint::green, true));
    EXPECT_EQ(PaperSheet(std::nullopt).colour(true), background(std::nullopt, true));
    EXPECT_NE(PaperSheet(std::nullopt).colour(true), PaperSheet(std::nullopt).colour(false));
    expectPainted(PaperSheet(NoteTint::green), false);
    expectPainted(PaperSheet(std::nullopt), true);
}
