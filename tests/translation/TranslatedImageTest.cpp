// The in-place picture on small pictures drawn here: papers, inks, room, fitting and trace.
#include "PrintQt.h"
#include "translation/PixelSampler.h"
#include "translation/TextFit.h"
#include "translation/TranslatedImage.h"

#include <QGuiApplication>
#include <QPainter>
#include <gtest/gtest.h>

namespace quillane {
namespace {

// The default ground is 250 of 255 in each channel, slightly off white, so that paper painted in
// plain white could be told from paper that took the page's colour.
QImage page(int width, int height, QColor ground = QColor::fromRgbF(0.98f, 0.98f, 0.98f)) {
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    image.fill(ground);
    return image;
}

// A block from a rectangle in pixels (y down) on a picture of `size`.
TextBlock blockAt(const QRectF& pixels, const QSize& size, int lines = 1) {
    // Kept as doubles, since dividing by the integer sizes would lose the fractions where the
    // rectangle's values are integers.
    const double w = size.width(), h = size.height();
    // The block's y runs up from the bottom edge, so its origin is the rectangle's lower side. For
    // 40, 42, 200 × 24 on 520 × 140 that is 1 − 66/140 = 37/70, with a height of 24/140 = 6/35.
    return {QStringLiteral("words"),
            QRectF(pixels.x() / w, 1 - pixels.bottom() / h, pixels.width() / w, pixels.height() / h),
            lines};
}

void write(QImage& image, const QRectF& box, const QString& text, double pixels) {
    // The painter is local, so it has finished with the image by the time the function returns and
    // the caller reads the pixels or paints again.
    QPainter painter(&image);
    QFont font = QGuiApplication::font();
    font.setPixelSize(int(pixels));
    painter.setFont(font);
    painter.setPen(QColor::fromRgbF(0.1f, 0.1f, 0.1f));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
}

// Looks at red alone, which is enough for the grey inks drawn here. The threshold is half way, so
// pale smoothing at a letter's edge does not count as ink.
bool isInk(QRgb pixel) {
    return qRed(pixel) < 128;
}

// Rows and columns of the picture holding ink.
struct InkSpan {
    // Starts as an empty span: any ink pixel lowers left and top and raises right and bottom. A
    // right of -1 therefore means that no ink was found, and the tests check for exactly that.
    int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
};
InkSpan inkOf(const QImage& image) {
    InkSpan span;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (isInk(argb.pixel(x, y))) {
                span.left = std::min(span.left, x);
                span.right = std::max(span.right, x);
                span.top = std::min(span.top, y);
                span.bottom = std::max(span.bottom, y);
            }
    return span;
}

TEST(TranslatedImageTest, boxes_turn_from_y_up_fractions_into_pixels_y_down) {
    // Across, 520/13 = 40 and 5 × 40 = 200. Upright, the lower side is 37/70 × 140 = 74 pixels
    // above the bottom and the height is 6/35 × 140 = 24, so the top lies at 140 − 74 − 24 = 42.
    // Rounding takes away what the fractions leave over.
    EXPECT_EQ(TranslatedImage::pixelRect(QRectF(1.0 / 13, 37.0 / 70, 5.0 / 13, 6.0 / 35),
                                         QSize(520, 140))
                  .toRect(),
              QRect(40, 42, 200, 24));
}

TEST(TranslatedImageTest, a_long_translation_stays_within_its_column_and_grows_below) {
    const QSize size(520, 140);
    QImage base = page(size.width(), size.height());
    write(base, QRectF(40, 42, 200, 24), QStringLiteral("This line of words"), 20);
    QStringList trace;
    // The last argument receives the trace, one line for each block drawn. It shows the room and
    // size chosen, which the pixels alone would not tell.
    const std::optional<QImage> out = TranslatedImage::render(
        base, {blockAt(QRectF(40, 42, 200, 24), size)},
        {QStringLiteral("This line of words, in another language, takes a good deal more room "
                        "than it had")},
        [&trace](const QString& line) { trace.append(line); });
    ASSERT_TRUE(out);
    EXPECT_EQ(out->size(), size);
    const InkSpan ink = inkOf(*out);
    ASSERT_GE(ink.right, 0) << "nothing drawn";
    // The column runs from 40 to 240; one pixel is allowed on either side for smoothed edges. The
    // text has to wrap rather than run on into the empty page to the right.
    EXPECT_GE(ink.left, 39);
    EXPECT_LE(ink.right, 241);
    EXPECT_LT(ink.top, 66);
    // 24 rows of the block and at most 48 more, below first.
    EXPECT_GT(ink.bottom, 66);
    ASSERT_EQ(trace.size(), 1);
    // 42 clean rows above the block and 96 below; two lines' worth (48) may be taken.
    EXPECT_TRUE(trace[0].startsWith(QStringLiteral("block 0 200×24 lines 1 room ↑42 ↓48 → wrapped size ")))
        << trace[0].toStdString();
    // The trace ends in the box as width × height, so what follows the last × is the height.
    // Should it not be a number, toInt() gives 0 and the next check fails.
    const int boxHeight = trace[0].section(u'×', -1).toInt();
    EXPECT_GT(boxHeight, 24);
    // 72 is the block's own 24 rows plus the 48 that may be taken.
    EXPECT_LE(boxHeight, 72);
}

TEST(TranslatedImageTest, a_short_translation_is_one_line_at_the_start_size_in_place) {
    const QSize size(300, 200);
    QImage base = page(size.width(), size.height());
    write(base, QRectF(20, 10, 200, 30), QStringLiteral("Hello"), 24);
    QStringList trace;
    const std::optional<QImage> out =
        TranslatedImage::render(base, {blockAt(QRectF(20, 10, 200, 30), size)}, {QStringLiteral("Hola")},
                                [&trace](const QString& line) { trace.append(line); });
    ASSERT_TRUE(out);
    ASSERT_EQ(trace.size(), 1);
    // The room above is left out of the comparison. The room below is 60, two lines of 30,
    // although 160 rows of page lie under the block.
    EXPECT_TRUE(trace[0].startsWith(QStringLiteral("block 0 200×30 lines 1 room ↑")));
    EXPECT_TRUE(trace[0].endsWith(QStringLiteral(" ↓60 → one line size 24.0 box 200×30")))
        << trace[0].toStdString();
    const InkSpan ink = inkOf(*out);
    // Near the top of the picture, as the block is: not mirrored.
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 40);
    // The block starts at 20; the text may begin 2 to 5 pixels further in, but not at the very
    // edge.
    EXPECT_GE(ink.left, 22);
    EXPECT_LE(ink.left, 25);
    // The paper took the page's colour: nothing of the old word is left right of the new one.
    const InkSpan right = inkOf(out->copy(90, 0, 210, 200));
    EXPECT_EQ(right.right, -1);
}

TEST(TranslatedImageTest, blocks_side_by_side_get_no_room) {
    const QSize size(400, 100);
    const QImage base = page(size.width(), size.height());
    QStringList trace;
    // The picture itself is not looked at here: the trace says what room each block was given.
    // Both share rows 40 to 60 and lie 40 pixels apart, with empty page above and below.
    TranslatedImage::render(base,
                            {blockAt(QRectF(10, 40, 150, 20), size), blockAt(QRectF(200, 40, 150, 20), size)},
                            {QStringLiteral("A translation far too long for one line of its block"),
                             QStringLiteral("Another translation far too long for its one line")},
                            [&trace](const QString& line) { trace.append(line); });
    ASSERT_EQ(trace.size(), 2);
    // With no room either way, each translation has to wrap within its own 20 rows.
    for (const QString& line : trace)
        EXPECT_TRUE(line.contains(QStringLiteral("room ↑0 ↓0 → wrapped"))) << line.toStdString();
}

TEST(TranslatedImageTest, blocks_without_a_translation_are_left_as_they_were) {
    const QSize size(300, 120);
    QImage base = page(size.width(), size.height());
    write(base, QRectF(10, 10, 200, 30), QStringLiteral("First"), 20);
    write(base, QRectF(10, 70, 200, 30), QStringLiteral("Second"), 20);
    QStringList trace;
    // One translation for two blocks: the list may be shorter than the blocks, and a block past
    // its end counts as having none. The second block also has a line count of 0.
    const std::optional<QImage> out = TranslatedImage::render(
        base, {blockAt(QRectF(10, 10, 200, 30), size), blockAt(QRectF(10, 70, 200, 30), size, 0)},
        {QStringLiteral("Erste")}, [&trace](const QString& line) { trace.append(line); });
    ASSERT_TRUE(out);
    EXPECT_EQ(trace.size(), 1);
    // Both pictures go to one format first, as QImage compares unequal when the formats differ,
    // and the result need not have the format of the base.
    const QImage argb = out->convertToFormat(QImage::Format_ARGB32);
    const QImage before = base.convertToFormat(QImage::Format_ARGB32);
    // Rows 62 to the bottom hold the second block, which starts at 70, and have to match pixel for
    // pixel. The next check, on rows 0 to 49, makes sure the first block was in fact redrawn, so
    // an untouched picture cannot pass.
    EXPECT_EQ(argb.copy(0, 62, 300, 58), before.copy(0, 62, 300, 58));
    EXPECT_NE(argb.copy(0, 0, 300, 50), before.copy(0, 0, 300, 50));
    // No blocks: the picture itself.
    EXPECT_EQ(TranslatedImage::render(base, {}, {QStringLiteral("x")}), base);
}

TEST(TextFitTest, a_block_of_no_lines_is_never_tried_as_one_line) {
    QImage device = page(10, 10);
    // 2835 dots per metre is about 72 per inch, where a point is as large as a pixel. Setting it
    // keeps the sizes from depending on the resolution the image would get by default.
    device.setDotsPerMeterX(2835);
    device.setDotsPerMeterY(2835);
    const TextFit fit(&device, QStringLiteral("Hi"));
    // "Hi" fits easily in 200 × 30 either way. The two plans differ in the line count alone, so
    // that is what decides whether one line is tried.
    EXPECT_TRUE(fit.plan(QRectF(0, 0, 200, 30), 1, 0, 0).single);
    EXPECT_FALSE(fit.plan(QRectF(0, 0, 200, 30), 0, 0, 0).single);
    EXPECT_DOUBLE_EQ(fit.plan(QRectF(0, 0, 200, 30), 1, 0, 0).size, 24);
}

TEST(PixelSamplerTest, ink_is_the_farthest_tenth_and_paper_the_ground) {
    // 6 × 6 pixels give 9 samples; one of them dark.
    QImage small = page(6, 6, Qt::white);
    // Every second pixel is sampled both ways, here columns and rows 0, 2 and 4. This one at (2,
    // 2) is among them; the darker one at (3, 3) is not, and would change the ink if it were read.
    small.setPixelColor(2, 2, QColor(10, 20, 30));
    small.setPixelColor(3, 3, QColor(0, 0, 0)); // not a sampled pixel
    // A tenth of 9 samples is less than one, so at least one is taken: the ink is exactly the dark
    // pixel's colour, not a mix with the white.
    const PixelSampler::Ink one = PixelSampler(small).ink(QRectF(0, 0, 6, 6));
    EXPECT_EQ(one.background, QColor(Qt::white));
    EXPECT_EQ(one.foreground, QColor(10, 20, 30));

    // 10 × 10 pixels give 25 samples: the two farthest make the ink.
    QImage larger = page(10, 10, Qt::white);
    larger.setPixelColor(0, 0, QColor(0, 0, 0));
    larger.setPixelColor(4, 4, QColor(100, 100, 100));
    larger.setPixelColor(8, 8, QColor(200, 200, 200));
    const PixelSampler::Ink two = PixelSampler(larger).ink(QRectF(0, 0, 10, 10));
    // A tenth of 25, rounded down, is 2. The mean of 0 and 100 is 50; had the grey of 200 been
    // taken in as well, it would be 100.
    EXPECT_EQ(two.foreground, QColor(50, 50, 50));

    // The rectangle lies wholly outside the picture and gives no samples, so the colours fall back
    // to black on white.
    const PixelSampler::Ink outside = PixelSampler(small).ink(QRectF(20, 20, 5, 5));
    EXPECT_EQ(outside.background, QColor(Qt::white));
    EXPECT_EQ(outside.foreground, QColor(Qt::black));
}

TEST(PixelSamplerTest, a_row_of_two_percent_ink_is_still_clean) {
    // A block 100 pixels wide: 50 pixels looked at per row, so one ink pixel is 2 %.
    const QRectF block(0, 10, 100, 10);
    // One ink pixel of 50 is 2 % and the row still passes; two are 4 % and stop the search.
    for (const int inkPixels : {1, 2}) {
        QImage image = page(100, 30, Qt::white);
        // Even columns, because every second pixel of the row is looked at and ink in an odd one
        // would go unseen.
        for (int i = 0; i < inkPixels; ++i)
            image.setPixelColor(2 * i, 7, Qt::black);
        const PixelSampler::Room room =
            PixelSampler(image).room(block, Qt::white, 20, {});
        // The block starts at row 10 and the ink is in row 7. With one pixel all ten rows above
        // are free; with two, just rows 9 and 8 are. Below, the picture ends ten rows after the
        // block, short of the limit of 20.
        EXPECT_EQ(room.up, inkPixels == 1 ? 10 : 2) << inkPixels;
        EXPECT_EQ(room.down, 10);
    }
    // A limit of 0 gives no room, however clean the rows are.
    EXPECT_EQ(PixelSampler(page(100, 30)).room(block, Qt::white, 0, {}).up, 0);
}

TEST(PixelSamplerTest, middle_takes_the_upper_of_two_middles) {
    using Rgb = PixelSampler::Rgb;
    // Each channel is sorted by itself: red 1 2 3 4 gives 3, green 6 7 8 9 gives 8, blue 5 5 6 6
    // gives 6. The result need not be one of the colours given, and here it is not.
    EXPECT_EQ(PixelSampler::middle({{1, 9, 5}, {3, 7, 5}, {2, 8, 6}, {4, 6, 6}}), (Rgb{3, 8, 6}));
}

// Smoothing leaves a pale pixel round a word's ink, just outside the rectangle read round it:
// the paper takes it too, but never a neighbouring block.
TEST(TranslatedImageTest, the_paper_takes_the_pale_fringe_round_the_word_but_no_neighbour) {
    const QSize size(300, 100);
    const QColor ground = QColor::fromRgbF(0.98f, 0.98f, 0.98f);
    QImage base = page(size.width(), size.height(), ground);
    const QRect word(40, 30, 100, 20);
    // QRect's right() is the last column inside, here 139, so the neighbour begins at 141 and
    // column 140 is the ground between.
    const QRect neighbour(word.right() + 2, 30, 60, 20); // one pixel of ground between them
    {
        // The extra scope ends the painter before the image is read by the calls below.
        QPainter painter(&base);
        // Strokes on the word's edges, each with its fringe outside.
        for (const QRect& stroke : {QRect(word.left(), word.top(), 4, word.height()),
                                    QRect(word.left(), word.top(), word.width(), 3),
                                    QRect(word.left(), word.bottom() - 2, word.width(), 3)}) {
            // Painted from the outside in, each layer over the one before: pale two pixels out,
            // then darker one pixel out, and at last the strokes. Another order would cover the
            // strokes or the inner fringe.
            painter.fillRect(stroke.adjusted(-2, -2, 2, 2).intersected(word.adjusted(-2, -2, 2, 2)),
                             QColor(200, 200, 200));
            painter.fillRect(stroke.adjusted(-1, -1, 1, 1).intersected(word.adjusted(-1, -1, 1, 1)),
                             QColor(120, 120, 120));
        }
        // Clears the fringe that fell inside the frame, within the 4 columns of the left stroke
        // and the 3 rows of the top and bottom ones. The right side has no stroke.
        painter.fillRect(word.adjusted(4, 3, 0, -3), ground);
        for (const QRect& stroke : {QRect(word.left(), word.top(), 4, word.height()),
                                    QRect(word.left(), word.top(), word.width(), 3),
                                    QRect(word.left(), word.bottom() - 2, word.width(), 3)})
            painter.fillRect(stroke, QColor(20, 20, 20));
        // Drawn last, so that it covers the word's fringe where that reaches column 141. It fills
        // 10 of the neighbour's 60 columns.
        painter.fillRect(neighbour.adjusted(0, 0, -50, 0), QColor(30, 30, 30));
    }
    // The neighbour has an empty translation, so it is not redrawn, but it is still passed in as a
    // block the paper has to keep clear of.
    const std::optional<QImage> out = TranslatedImage::render(
        base, {blockAt(word, size), blockAt(neighbour, size)}, {QStringLiteral("Wort"), QString()});
    ASSERT_TRUE(out);
    // The strips are held to a red of 245 or more: the ground is 250, while the two fringes, 200
    // and 120, are well below.
    const QImage argb = out->convertToFormat(QImage::Format_ARGB32);
    // Above, below and left of the word: two pixels of fringe, now the page's colour (the
    // paper's rounded corners aside).
    for (const QRect& strip : {QRect(word.left(), word.top() - 2, word.width() - 2, 2),
                               QRect(word.left(), word.bottom() + 1, word.width() - 2, 2),
                               QRect(word.left() - 2, word.top(), 2, word.height())})
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            for (int x = strip.left(); x <= strip.right(); ++x)
                EXPECT_GE(qRed(argb.pixel(x, y)), 245) << "fringe left at " << x << "," << y;
    // The paper may widen into the ground between the two, but not a pixel of the neighbour's
    // rectangle may change.
    EXPECT_EQ(argb.copy(neighbour), base.convertToFormat(QImage::Format_ARGB32).copy(neighbour));
}

} // namespace
} // namespace quillane
