/*
 * Paints known areas of green and magenta, checks that the tally counts only the clear ones, and
 * then checks the verdict for given counts.
 */
#include "probes/PrivacyPixels.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace quillane;

// Counting the self-test's colours in a picture and the verdict per method.

TEST(PrivacyPixels, CountsOnlyClearGreenAndMagentaAndJudgesByTheTable) {
    QImage picture(100, 100, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 40, 30, QColor(0, 255, 0));      // 1200 green
    painter.fillRect(50, 0, 10, 6, QColor(255, 0, 255));    // 60 magenta
    painter.fillRect(0, 50, 10, 10, QColor(60, 255, 60));   // too pale to count
    painter.fillRect(50, 50, 10, 10, QColor(200, 0, 220));  // too dark to count
    // Painting must be finished before the picture is read.
    painter.end();
    const PrivacyPixels::Counts counts = PrivacyPixels::tally(picture);
    EXPECT_EQ(counts.visible, 1200);
    EXPECT_EQ(counts.hidden, 60);
    // A null picture counts as zero.
    EXPECT_EQ(PrivacyPixels::tally(QImage()).visible, 0);

    // No counts at all and too little green read differently. Green must exceed 1000 before
    // magenta matters; then 50 magenta pixels still pass as hidden and 60 do not.
    const std::pair<std::optional<PrivacyPixels::Counts>, QString> cases[] = {
        {std::nullopt, "NOT CAPTURED"},
        {PrivacyPixels::Counts{0, 0}, "NOT CAPTURED (green 0 px)"},
        {PrivacyPixels::Counts{1000, 0}, "NOT CAPTURED (green 1000 px)"},
        {PrivacyPixels::Counts{1001, 50}, "hidden"},
        {PrivacyPixels::Counts{1200, 60}, "VISIBLE (magenta 60 px)"},
    };
    for (const auto& [input, verdict] : cases)
        EXPECT_EQ(PrivacyPixels::verdict(input), verdict);
}
