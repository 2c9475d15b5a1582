/*
 * Checks the parts of a capture's result that need no overlay: cutting the picture, naming the
 * file, telling an echo from a translation, and filling the clipboard data. Inputs and expected
 * results are plain values, mostly in tables whose row names are traced on failure. The cutting
 * tests carry the main convention: rectangles come in y-up screen points, pictures count rows from
 * the top.
 */
#include "capture/AnswerCheck.h"
#include "capture/CaptureResults.h"
#include "capture/PictureCut.h"
#include "intake/ClipboardWatcher.h"

#include <QDateTime>
#include <QMimeData>
#include <QUrl>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace quillane {
namespace {

// An expected value of none means that no picture may be cut at all; otherwise it is the cut's
// place in the picture's own pixels.
struct CropCase {
    const char* name;
    QSize picture;
    QRectF frame;
    QRectF rect;
    std::optional<QRect> expected;
};

// The scale is the picture's size over the screen's, and the top row is the distance from the
// screen's top to the rectangle's top. At two pixels per point, a rectangle from 100 to 150 gives
// (900 − 150) × 2 = 1500. Place and size round separately: 10.25 doubles to 20.5 and becomes 21,
// and 100.25 doubles to 200.5 and becomes 201. On the second screen its corner at 1440 is
// subtracted first.
TEST(CaptureCrop, points_become_pixels_from_the_top_row) {
    const QRectF screen(0, 0, 1440, 900);
    const QRectF second(1440, 0, 640, 512);
    const CropCase cases[] = {
        {"one_to_one", {1440, 900}, screen, {100, 100, 200, 50}, QRect(100, 750, 200, 50)},
        {"two_pixels_per_point", {2880, 1800}, screen, {100, 100, 100, 50}, QRect(200, 1500, 200, 100)},
        {"a_quarter_point_rounds_away_from_zero", {2880, 1800}, screen, {10.25, 0, 100.25, 50},
         QRect(21, 1700, 201, 100)},
        {"past_the_edge_keeps_the_part_on_the_screen", {1440, 900}, screen, {1400, -20, 100, 50},
         QRect(1400, 870, 40, 30)},
        {"on_a_second_screen", {1280, 1024}, second, {1440, 412, 100, 100}, QRect(0, 0, 200, 200)},
        {"thinner_than_a_pixel_is_nothing", {1440, 900}, screen, {10, 10, 0.4, 50}, std::nullopt},
        {"wholly_off_the_screen_is_nothing", {1440, 900}, screen, {2000, 10, 50, 50}, std::nullopt},
    };
    for (const CropCase& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture(c.picture, QImage::Format_ARGB32);
        picture.fill(Qt::white);
        const std::optional<QImage> cut = PictureCut::crop(picture, c.rect, c.frame);
        ASSERT_EQ(cut.has_value(), c.expected.has_value());
        if (!cut)
            continue;
        EXPECT_EQ(cut->size(), c.expected->size());
        // The expected rectangle is the part inside the picture, so the pixel rectangle is clipped
        // before comparing. In the case past the edge, that leaves 40 of 100 columns and 30 of 50
        // rows.
        EXPECT_EQ(PictureCut::pixelRect(picture, c.rect, c.frame).intersected(picture.rect()),
                  *c.expected);
    }
}

TEST(CaptureCrop, the_cut_holds_the_pixels_under_the_rectangle) {
    // A red square 20 pixels from the left and 30 from the top of a 200 × 100 picture.
    QImage picture(200, 100, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    for (int y = 30; y < 40; ++y)
        for (int x = 20; x < 30; ++x)
            picture.setPixel(x, y, qRgb(255, 0, 0));
    // y-up: the square's bottom edge lies 100 − 40 = 60 points above the screen's bottom.
    const std::optional<QImage> cut = PictureCut::crop(picture, {20, 60, 10, 10}, {0, 0, 200, 100});
    // Red at both opposite corners fixes the offset and the size. Without the vertical flip the
    // cut would start at row 60, where the picture is white.
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(cut->pixel(9, 9), qRgb(255, 0, 0));
}

TEST(CaptureResultsNames, a_capture_is_named_by_its_local_time) {
    // Month, day, minute and second are single digits, so the name also shows that each is padded
    // to two.
    const QDateTime at(QDate(2025, 3, 7), QTime(14, 5, 9));
    EXPECT_EQ(CaptureResults::fileName(at), QStringLiteral("Screenshot 2025-03-07 at 14.05.09.png"));
}

struct SameCase {
    const char* name;
    QString answer, words;
    bool same;
};

// True means the answer is refused as an echo. Short Latin text is let through, since a word can
// be the same in both languages, but 21 characters are already too many. In the canonically equal
// case the Han character matters: without it the text would be short and Latin, and the result
// false even when the accents were matched.
TEST(CaptureSameWords, a_repeated_answer_is_no_translation_unless_short_and_latin) {
    const SameCase cases[] = {
        {"two_han_characters", QStringLiteral("你好"), QStringLiteral("你好"), true},
        {"a_short_latin_word", QStringLiteral("Hello"), QStringLiteral("Hello"), false},
        {"a_french_phrase_with_a_grave", QStringLiteral("voilà le chat!"), QStringLiteral("voilà le chat!"), false},
        {"twenty_one_latin_characters", QStringLiteral("abcdefghijklmnopqrstu"),
         QStringLiteral("abcdefghijklmnopqrstu"), true},
        {"trimmed_before_comparing", QStringLiteral(" tea\n"), QStringLiteral("tea"), false},
        {"case_differs", QStringLiteral("Tea"), QStringLiteral("tea"), false},
        {"empty_words", QStringLiteral("x"), QStringLiteral("  "), false},
        {"canonically_equal", QStringLiteral("Ca\u0301fe\u0301 \u4E00"), QStringLiteral("Cáfé \u4E00"), true},
        {"greek", QStringLiteral("γεια"), QStringLiteral("γεια"), true},
    };
    for (const SameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AnswerCheck::sameWords(c.answer, c.words), c.same);
    }
}

// A pasteboard of this process takes the text as the one item, marked as our own write, and
// keeps nothing of what it held before.
TEST(CapturePut, the_text_replaces_everything_with_the_own_write_mark) {
    QMimeData board;
    // Three other formats are laid down first, so that the exact list of formats at the end shows
    // they were removed and not merely joined by the text.
    board.setHtml(QStringLiteral("<b>older</b>"));
    board.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/older.png"))});
    board.setData(QStringLiteral("image/png"), QByteArrayLiteral("\x89PNG"));
    CaptureResults::put(QStringLiteral("#0000FF"), board);
    EXPECT_EQ(board.text(), QStringLiteral("#0000FF"));
    EXPECT_EQ(board.data(ClipboardWatcher::ourWrite), QByteArrayLiteral("1"));
    QStringList formats = board.formats();
    // Sorting makes the comparison independent of the order in which the formats were set.
    formats.sort();
    EXPECT_EQ(formats, (QStringList{QStringLiteral("app.quillane.ownWrite"), QStringLiteral("text/plain")}));
}

} // namespace
} // namespace quillane
