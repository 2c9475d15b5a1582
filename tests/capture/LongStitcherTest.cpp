/*
 * Tests the stitcher on drawn pages whose true offsets are known. A page is painted once, rowsOf
 * cuts frames from it as a scrolled area would show them, and the steps returned by append are
 * compared with the distance between the cuts. Where frames join, the joined picture must equal
 * the same rows of the page pixel for pixel; where they cannot, the reason is checked and the
 * frame count stays as it was.
 */
#include "capture/LongStitcher.h"
#include "core/Localization.h"

#include <QFont>
#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace quillane {
namespace {

// A page of text-like rows: dark words of varying length on white, every line different.
QImage page(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The fixed seed makes the page the same on every run. The width decides how many draws a row
    // takes, so pages of different widths hold different words.
    QRandomGenerator random(7);
    for (int y = 6; y + 10 < height; y += 18) {
        int x = 8;
        while (x < width - 20) {
            const int word = 10 + int(random.bounded(50));
            painter.fillRect(QRect(x, y, std::min(word, width - 8 - x), 10),
                             QColor(int(random.bounded(80)), int(random.bounded(80)), 60));
            x += word + 8;
        }
    }
    return image;
}

// A terminal's page: lines 13 pixels apart, alike but for their numbers.
QImage terminalPage(int width, int lines) {
    QImage image(width, lines * 13, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Line n, counted from 0, fills rows 13n to 13n + 12, so a cut at a multiple of 13 starts
    // exactly on a line.
    for (int line = 0; line < lines; ++line)
        painter.drawText(2, line * 13 + 10, QStringLiteral("line %1 of the terminal").arg(line + 1));
    return image;
}

// Bars of colour at irregular heights and gaps, like lines of text of uneven sizes: seeded
// xorshift draws, the same on every run.
QImage barsPage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The state must not start at zero, since xorshift would then return zero for ever.
    quint64 state = 0x2545F4914F6CDD1DULL;
    const auto draw = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return double(state % 1000) / 1000.0;
    };
    for (int y = 0; y < height;) {
        // The draws are taken in separate statements to fix their order; reordering them changes
        // the whole page. Bars come out 6 to 15 pixels high with gaps of 4 to 17.
        const int barHeight = int(draw() * 10) + 6;
        const int x = int(draw() * 40) + 10;
        const int barWidth = std::max(1, std::min(int(draw() * 200) + 80, width - x - 10));
        const double red = draw() * 0.3 + 0.1;
        const double blue = draw() * 0.5 + 0.1;
        // y counts up from the bottom edge, so the first bar touches the page's last row and the
        // topmost one may be cut off by the page's top.
        painter.fillRect(QRect(x, height - y - barHeight, barWidth, barHeight),
                         QColor::fromRgbF(float(red), 0.1f, float(blue)));
        y += barHeight + 4 + int(draw() * 14);
    }
    return image;
}

// The cut must lie inside the page: QImage::copy fills rows beyond the edge with blank pixels
// instead of failing.
QImage rowsOf(const QImage& page, int from, int height = 400) {
    return page.copy(0, from, page.width(), height);
}

int advanced(const LongStitcher::Step& step) {
    if (const auto* a = std::get_if<LongStitcher::Advanced>(&step))
        return a->pixels;
    // ADD_FAILURE lets the test go on, so the value returned is one that no expected move equals.
    ADD_FAILURE() << "not advanced";
    return -99999;
}

// Gives an empty string for a step that is not Lost, so comparing with a message also checks the
// kind of step.
QString lostReason(const LongStitcher::Step& step) {
    const auto* l = std::get_if<LongStitcher::Lost>(&step);
    return l ? l->reason : QString();
}

QString tr(const char* english) {
    return Localization::string(QString::fromUtf8(english));
}

// Built before main runs, which works because page only fills rectangles. Drawing text needs a
// QGuiApplication, so terminalPage is called inside the tests instead.
const QImage source = page(300, 1200);

TEST(LongStitcher, frames_scrolled_down_join_into_the_page) {
    LongStitcher stitcher;
    // Appending to an empty stitcher takes the frame as the first one, with a move of 0.
    EXPECT_EQ(advanced(stitcher.append(rowsOf(source, 0))), 0);
    EXPECT_EQ(advanced(stitcher.append(rowsOf(source, 300))), 300);
    EXPECT_EQ(advanced(stitcher.append(rowsOf(source, 600))), 300);
    EXPECT_EQ(stitcher.frameCount(), 3);
    const std::optional<QImage> joined = stitcher.image();
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->size(), QSize(300, 1000));
    // The expected rows are converted to the joined picture's format so that the comparison turns
    // on the pixels alone.
    EXPECT_EQ(*joined, rowsOf(source, 0, 1000).convertToFormat(joined->format()));
}

TEST(LongStitcher, a_scroll_that_leaves_a_quarter_shared_is_followed_on_uneven_lines) {
    // Phase correlation alone loses the second move among the bars' look-alike spacings.
    const QImage bars = barsPage(300, 1200);
    LongStitcher stitcher;
    // advance compares two frames directly, before any has been kept. A move of 300 in 400 rows
    // leaves 100 shared, the quarter in the test's name.
    EXPECT_EQ(stitcher.advance(rowsOf(bars, 300), rowsOf(bars, 600)), 300);
    stitcher.start(rowsOf(bars, 0));
    EXPECT_EQ(advanced(stitcher.append(rowsOf(bars, 300))), 300);
    EXPECT_EQ(advanced(stitcher.append(rowsOf(bars, 600))), 300);
    const std::optional<QImage> joined = stitcher.image();
    ASSERT_TRUE(joined);
    EXPECT_EQ(*joined, rowsOf(bars, 0, 1000).convertToFormat(joined->format()));
    // Moves are measured from the frame kept last, here at row 600, not from the first: 400 - 600
    // = -200.
    EXPECT_EQ(advanced(stitcher.append(rowsOf(bars, 400))), -200);
}

TEST(LongStitcher, lines_alike_but_for_their_numbers_join_where_they_moved) {
    // A wheel click moves a terminal five lines.
    const QImage terminal = terminalPage(300, 100);
    LongStitcher stitcher;
    // Starts ten lines down, at row 130, and goes up 65 rows twice to reach row 0; the joined
    // picture is 130 + 400 = 530 rows high.
    stitcher.start(rowsOf(terminal, 10 * 13));
    EXPECT_EQ(advanced(stitcher.append(rowsOf(terminal, 5 * 13))), -5 * 13);
    EXPECT_EQ(advanced(stitcher.append(rowsOf(terminal, 0))), -5 * 13);
    const std::optional<QImage> joined = stitcher.image();
    ASSERT_TRUE(joined);
    EXPECT_EQ(*joined, rowsOf(terminal, 0, 10 * 13 + 400).convertToFormat(joined->format()));
}

TEST(LongStitcher, a_frame_above_the_first_has_a_negative_top) {
    LongStitcher stitcher;
    stitcher.start(rowsOf(source, 300));
    EXPECT_EQ(advanced(stitcher.append(rowsOf(source, 0))), -300);
    // Tops are counted from the first frame, which stays at 0. The picture then runs from -300 to
    // 400, which is 700 rows.
    EXPECT_EQ(stitcher.minTop(), -300);
    const std::optional<QImage> joined = stitcher.image();
    ASSERT_TRUE(joined);
    EXPECT_EQ(*joined, rowsOf(source, 0, 700).convertToFormat(joined->format()));
}

TEST(LongStitcher, to_and_fro_keeps_one_picture) {
    LongStitcher stitcher;
    stitcher.start(rowsOf(source, 0));
    EXPECT_EQ(advanced(stitcher.append(rowsOf(source, 300))), 300);
    EXPECT_EQ(advanced(stitcher.append(rowsOf(source, 0))), -300);
    EXPECT_EQ(advanced(stitcher.append(rowsOf(source, 300))), 300);
    // Going back over known rows adds frames but no height: four are counted, yet the picture
    // covers only rows 0 to 700.
    EXPECT_EQ(stitcher.image()->size(), QSize(300, 700));
    EXPECT_EQ(stitcher.frameCount(), 4);
}

TEST(LongStitcher, the_same_frame_is_still_and_sideways_is_still) {
    LongStitcher stitcher;
    stitcher.start(rowsOf(source, 0));
    EXPECT_TRUE(std::holds_alternative<LongStitcher::Still>(stitcher.append(rowsOf(source, 0))));
    const QImage wide = page(400, 400);
    // start discards what was kept, so one stitcher can serve several cases. Here the second frame
    // is shifted 40 pixels sideways and not at all vertically.
    stitcher.start(wide.copy(0, 0, 300, 400));
    EXPECT_TRUE(std::holds_alternative<LongStitcher::Still>(stitcher.append(wide.copy(40, 0, 300, 400))));
    EXPECT_EQ(stitcher.frameCount(), 1);
}

TEST(LongStitcher, a_sixth_of_the_height_must_be_shared) {
    LongStitcher stitcher;
    stitcher.start(rowsOf(source, 0));
    EXPECT_EQ(advanced(stitcher.append(rowsOf(source, 250))), 250);
    stitcher.start(rowsOf(source, 0));
    // A sixth of 400 is about 67 rows. The move of 250 above shares 150 and is followed; 380
    // shares only 20 and is lost.
    EXPECT_EQ(lostReason(stitcher.append(rowsOf(source, 380))), tr(LongStitcher::tooFast));
    EXPECT_EQ(stitcher.frameCount(), 1);
}

// A fling moves the page further than the area is tall: the frames share no rows, and neither
// a shift nor standing still may join them, however alike two pages of text look. (A terminal's
// lines of one length, alike but for a digit, stay beyond telling apart.)
TEST(LongStitcher, a_fling_past_the_area_is_lost_as_too_fast_not_joined) {
    const QImage terminal = terminalPage(300, 200);
    const QImage bars = barsPage(300, 2400);
    const struct {
        const char* page;
        const QImage& picture;
        int from, to;
    } flings[] = {
        {"text", source, 0, 700},
        {"text, upwards", source, 800, 0},
        {"terminal lines of other lengths", terminal, 100 * 13, 40 * 13},
        {"bars", bars, 0, 1300},
    };
    for (const auto& fling : flings) {
        LongStitcher stitcher;
        stitcher.start(rowsOf(fling.picture, fling.from));
        EXPECT_EQ(lostReason(stitcher.append(rowsOf(fling.picture, fling.to))), tr(LongStitcher::tooFast))
            << fling.page;
        EXPECT_EQ(stitcher.frameCount(), 1) << fling.page;
    }
}

TEST(LongStitcher, a_changed_size_tiny_frames_and_the_height_cap_are_lost) {
    LongStitcher stitcher;
    stitcher.start(rowsOf(source, 0));
    // One column or one row less is enough to be refused. The refused frame is not kept, so the
    // next is still measured against the 300×400 one.
    EXPECT_EQ(lostReason(stitcher.append(source.copy(0, 0, 299, 400))), tr(LongStitcher::changedSize));
    EXPECT_EQ(lostReason(stitcher.append(source.copy(0, 0, 300, 399))), tr(LongStitcher::changedSize));

    // At a width of 15 the page's word loop never runs, so both cuts are plain white. They are
    // lost even though a move of 30 would leave 70 of 100 rows shared.
    const QImage tiny = page(15, 200);
    stitcher.start(tiny.copy(0, 0, 15, 100));
    EXPECT_EQ(lostReason(stitcher.append(tiny.copy(0, 30, 15, 100))), tr(LongStitcher::tooFast));

    // A page far longer than the cap, scrolled 300 rows at a time.
    const QImage tall = page(120, 21'000);
    stitcher.start(tall.copy(0, 0, 120, 400));
    int from = 0;
    LongStitcher::Step step;
    do {
        from += 300;
        // When the loop ends on a refused frame at from, the frame kept last is the one at from -
        // 300. That is why going back to from - 600 below is a move of -300.
        step = stitcher.append(tall.copy(0, from, 120, 400));
    } while (std::holds_alternative<LongStitcher::Advanced>(step) && from < 20'500);
    EXPECT_EQ(lostReason(step), tr(LongStitcher::tooLong));
    EXPECT_LE(stitcher.height(), LongStitcher::tallest);
    // Back within the bound, frames are kept again.
    EXPECT_EQ(advanced(stitcher.append(tall.copy(0, from - 600, 120, 400))), -300);
}

TEST(LongStitcher, an_empty_stitcher_has_no_picture) {
    LongStitcher stitcher;
    // image returns an optional, and with no frame kept it is empty rather than a null picture.
    EXPECT_FALSE(stitcher.image());
}

} // namespace
} // namespace quillane
