#include "FixedTmpFiles.h"
#include "RunningApp.h"
#include "support/X11Peer.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <gtest/gtest.h>

// The built program drawing the capture overlay into a PNG: the message it prints, its status,
// and the picture's pixels.

using namespace quillane::test;

namespace {

struct PreviewCase {
    const char* name;
    QStringList variables;
    // Checks of the written picture, given its size in points.
    std::function<void(const QImage&)> check;
};

struct Finished {
    int exitCode = -1;
    QString output;
};

Finished runPreview(RunningApp& app, const QStringList& variables) {
    // A request file another test run left at the dispatch's fixed paths would come first.
    const FixedTmpFiles fixed;
    QProcessEnvironment environment = app.environment();
    for (const QString& key : environment.keys())
        if (key.startsWith("QUILLANE_"))
            environment.remove(key);
    for (QString pair : variables)
        environment.insert(pair.section('=', 0, 0), pair.section('=', 1).replace("<home>", app.home()));
    QProcess& process = app.process();
    process.setProcessEnvironment(environment);
    process.start(QUILLANE_EXECUTABLE, {});
    process.waitForFinished(30000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

// The synthetic picture's blue block (points 120…760 across, 300…720 up on a 1920×1080 screen),
// dimmed or not.
QRgb at(const QImage& image, int x, int yUp) {
    return image.pixel(x, image.height() - 1 - yUp);
}

bool isClayish(QRgb pixel) {
    return qRed(pixel) > qBlue(pixel) + 40 && qRed(pixel) > 150;
}

const PreviewCase cases[] = {
    {"a_selection_at_sixteen_nine_is_undimmed_and_framed",
     {"QUILLANE_CAPTURE_SYNTHETIC=1", "QUILLANE_CAPTURE_SELECT=1", "QUILLANE_CAPTURE_RATIO=16:9"},
     [](const QImage& image) {
         // The selection starts 0.275 of the width left of the middle: x = 432, y = 351.
         const QRgb inside = at(image, 700, 500);
         const QRgb outside = at(image, 200, 500);
         EXPECT_GT(qGray(inside), qGray(outside) + 20);
         EXPECT_TRUE(isClayish(at(image, 432, 500)));
     }},
    {"a_ratio_written_with_a_letter_is_the_free_ratio",
     {"QUILLANE_CAPTURE_SYNTHETIC=1", "QUILLANE_CAPTURE_SELECT=1", "QUILLANE_CAPTURE_RATIO=16x9"},
     [](const QImage& image) {
         // Free: the selection is 0.35 of the height tall, up to y = 729, not 16:9's 945.
         EXPECT_TRUE(isClayish(at(image, 700, 729)) || isClayish(at(image, 700, 728)));
     }},
    {"the_pale_picture_with_a_read_card_in_the_dark",
     {"QUILLANE_CAPTURE_SYNTHETIC=1", "QUILLANE_CAPTURE_PALE=1", "QUILLANE_CAPTURE_READ=Hello words",
      "QUILLANE_APPEARANCE=dark"},
     [](const QImage& image) {
         // The card lies over the selection's middle, dark ground.
         EXPECT_LT(qGray(at(image, 960, 540)), 60);
         // Elsewhere the pale picture, dimmed.
         EXPECT_NEAR(qGray(at(image, 100, 100)), int(248 * 0.44), 3);
     }},
    {"a_colour_taken_shows_its_card",
     {"QUILLANE_CAPTURE_SYNTHETIC=1", "QUILLANE_CAPTURE_COLOUR=900,500",
      "QUILLANE_CAPTURE_COLOUR_TAKEN=1"},
     [](const QImage& image) {
         // The swatch: the red block's colour, undimmed, 28 pt right of and 18+ up from the pixel.
         const QRgb swatch = at(image, 900 + 18 + 10 + 12, 500 + 18 + 22);
         EXPECT_EQ(QColor(swatch).name(), QColor::fromRgbF(0.85f, 0.32f, 0.26f).name());
     }},
    {"the_in_place_sample_writes_all_three_boxes",
     {"QUILLANE_CAPTURE_SYNTHETIC=1", "QUILLANE_CAPTURE_SELECT=1", "QUILLANE_CAPTURE_INPLACE=1"},
     [](const QImage& image) {
         // The boxes' rows over the blue block (points 495…740 across), top first: the
         // translation's light ink on the block's own blue paper.
         for (const int bottom : {600, 502, 404}) {
             int light = 0;
             for (int y = bottom; y < bottom + 52; ++y)
                 for (int x = 495; x < 740; ++x)
                     light += qGray(at(image, x, y)) > 180;
             EXPECT_GT(light, 300) << "no translation in the box from y " << bottom;
         }
     }},
    {"a_long_capture_in_progress_collapses_the_toolbar_to_done_and_close",
     {"QUILLANE_CAPTURE_SYNTHETIC=1", "QUILLANE_CAPTURE_SELECT=1", "QUILLANE_CAPTURE_LONG=900"},
     [](const QImage& image) {
         // Done (clay) ends 13 pt before the capsule's right end; the capsule is centred.
         bool clayNearTheRightEnd = false;
         for (int x = 1000; x < 1500 && !clayNearTheRightEnd; ++x)
             clayNearTheRightEnd = isClayish(at(image, x, 20 + 17));
         EXPECT_TRUE(clayNearTheRightEnd);
     }},
};

// Ink of the card's words: dark pixels inside the card over the selection's middle.
int inkedPixels(const QImage& image) {
    int inked = 0;
    for (int y = 520; y < 560; ++y)
        for (int x = 800; x < 1120; ++x)
            inked += qGray(image.pixel(x, image.height() - 1 - y)) < 128;
    return inked;
}

class CapturePreviewRun : public ::testing::TestWithParam<PreviewCase> {
protected:
    void SetUp() override { requireDisplay(); }
};

} // namespace

TEST_P(CapturePreviewRun, DrawsTheStateAndEndsWithZero) {
    const PreviewCase& c = GetParam();
    RunningApp app(QStringLiteral("preview-") + c.name);
    QStringList variables = c.variables;
    variables << "QUILLANE_CAPTURE_PREVIEW=<home>/capture.png";
    const Finished finished = runPreview(app, variables);
    EXPECT_EQ(finished.exitCode, 0);
    const QString png = app.home() + "/capture.png";
    EXPECT_EQ(finished.output, QStringLiteral("capture preview: 1920×1080 → %1\n").arg(png));
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(QFileInfo(png).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    c.check(image);
}

INSTANTIATE_TEST_SUITE_P(Preview, CapturePreviewRun, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CapturePreviewRunFile, a_link_planted_at_the_path_is_replaced_never_followed) {
    requireDisplay();
    RunningApp app("preview-link");
    const QString target = app.home() + "/precious.txt";
    RunningApp::writeFile(target, "keep me");
    QFile::link(target, app.home() + "/capture.png");
    const Finished finished =
        runPreview(app, {"QUILLANE_CAPTURE_SYNTHETIC=1", "QUILLANE_CAPTURE_PREVIEW=<home>/capture.png"});
    EXPECT_EQ(finished.exitCode, 0);
    EXPECT_EQ(RunningApp::readFile(target), "keep me");
    EXPECT_FALSE(QFileInfo(app.home() + "/capture.png").isSymLink());
    EXPECT_FALSE(QImage(app.home() + "/capture.png").isNull());
}

TEST(CapturePreviewRunFile, a_reveal_shows_the_words_fading_in_from_nothing) {
    requireDisplay();
    RunningApp app("preview-reveal");
    const QStringList common{"QUILLANE_CAPTURE_SYNTHETIC=1", "QUILLANE_CAPTURE_PALE=1",
                             "QUILLANE_CAPTURE_READ=Words that fade in row by row",
                             "QUILLANE_CAPTURE_PREVIEW=<home>/capture.png"};
    ASSERT_EQ(runPreview(app, common + QStringList{"QUILLANE_CAPTURE_REVEAL=0"}).exitCode, 0);
    const int atOnce = inkedPixels(QImage(app.home() + "/capture.png"));
    ASSERT_EQ(runPreview(app, common + QStringList{"QUILLANE_CAPTURE_REVEAL=1"}).exitCode, 0);
    const int later = inkedPixels(QImage(app.home() + "/capture.png"));
    ASSERT_EQ(runPreview(app, common).exitCode, 0);
    const int unrevealed = inkedPixels(QImage(app.home() + "/capture.png"));
    EXPECT_LT(atOnce, later / 4);
    EXPECT_GT(later, 0);
    EXPECT_EQ(later, unrevealed) << "a finished reveal draws like no reveal at all";
}

TEST(CapturePreviewRunFile, a_failed_write_says_so_and_leaves_no_picture) {
    requireDisplay();
    RunningApp app("preview-unwritable");
    const QString png = app.home() + "/no such folder/capture.png";
    const Finished finished = runPreview(app, {"QUILLANE_CAPTURE_SYNTHETIC=1", "QUILLANE_CAPTURE_PREVIEW=" + png});
    EXPECT_EQ(finished.exitCode, 0);
    EXPECT_TRUE(finished.output.startsWith("capture preview: could not write " + png + " — "))
        << finished.output.toStdString();
    EXPECT_GT(finished.output.size(), QString("capture preview: could not write " + png + " — \n").size())
        << "the reason is missing";
    EXPECT_FALSE(QFile::exists(png));
}

TEST(CapturePreviewRunFile, the_pale_picture_needs_the_synthetic_one) {
    requireDisplay();
    RunningApp app("preview-pale-grab");
    const QString png = app.home() + "/capture.png";
    ASSERT_EQ(runPreview(app, {"QUILLANE_CAPTURE_PREVIEW=" + png}).exitCode, 0);
    const QImage grabbed(png);
    ASSERT_EQ(runPreview(app, {"QUILLANE_CAPTURE_PALE=1", "QUILLANE_CAPTURE_PREVIEW=" + png}).exitCode, 0);
    const QImage pale(png);
    ASSERT_FALSE(grabbed.isNull());
    EXPECT_EQ(pale, grabbed) << "the screen is grabbed as without the switch";
}

// A reveal that is no number is no reveal; -1 draws at once, mid-reveal. The card's words run
// to many rows, each 0.045 s after the one above, so the later rows are still unseen however
// slowly the two drawings follow each other.
TEST(CapturePreviewRunFile, a_reveal_of_minus_one_draws_at_once_and_no_number_is_none) {
    requireDisplay();
    RunningApp app("preview-reveal-values");
    QString words;
    for (int i = 1; i <= 40; ++i)
        words += QStringLiteral("Row %1 of words that fill the card. ").arg(i);
    const QStringList common{"QUILLANE_CAPTURE_SYNTHETIC=1", "QUILLANE_CAPTURE_PALE=1",
                             "QUILLANE_CAPTURE_READ=" + words, "QUILLANE_CAPTURE_PREVIEW=<home>/capture.png"};
    const auto inked = [&](const QStringList& variables) {
        const Finished finished = runPreview(app, common + variables);
        EXPECT_TRUE(finished.output.startsWith("capture preview: 1920×1080 → ")) << finished.output.toStdString();
        const QImage image(app.home() + "/capture.png");
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 60;
        return dark;
    };
    const int whole = inked({});
    EXPECT_GT(whole, 0);
    EXPECT_EQ(inked({"QUILLANE_CAPTURE_REVEAL=soon"}), whole);
    EXPECT_LT(inked({"QUILLANE_CAPTURE_REVEAL=-1"}), whole / 2);
}

// A screen of the offscreen platform, 1440×900 points at two pixels a point: the 16:9 selection
// is 792 × 445.5 points from (324, 292.5), its frame drawn on those edges.
TEST(CapturePreviewRunFile, sixteen_nine_on_a_1440_by_900_screen_is_792_by_445_and_a_half) {
    RunningApp app("preview-1440");
    const QString screens = app.home() + "/screens.json";
    RunningApp::writeFile(screens, R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": 1440,)"
                                   R"( "height": 900, "logicalDpi": 96, "dpr": 2}]})");
    const Finished finished = runPreview(
        app, {"QT_QPA_PLATFORM=offscreen:configfile=" + screens, "QUILLANE_CAPTURE_SYNTHETIC=1",
              "QUILLANE_CAPTURE_SELECT=1", "QUILLANE_CAPTURE_RATIO=16:9",
              "QUILLANE_CAPTURE_PREVIEW=<home>/capture.png"});
    EXPECT_EQ(finished.output, "capture preview: 2880×1800 → " + app.home() + "/capture.png\n");
    const QImage image(app.home() + "/capture.png");
    ASSERT_EQ(image.size(), QSize(2880, 1800));
    // The frame's stroke, two pixels wide, is clay through and through on the edge's two
    // pixel rows; the pixels beside it are clay mixed with what lies under them.
    const auto fullClay = [](QRgb pixel) { return qRed(pixel) > 150 && qRed(pixel) - qBlue(pixel) > 70; };
    // The middle of each clay run along a row or a column, in pixels.
    const auto strokes = [&](bool alongRow, int at) {
        QList<double> middles;
        const int length = alongRow ? image.width() : image.height();
        int start = -1;
        for (int i = 0; i <= length; ++i) {
            const bool clay = i < length && fullClay(alongRow ? image.pixel(i, at) : image.pixel(at, i));
            if (clay && start < 0)
                start = i;
            if (!clay && start >= 0) {
                middles << (start + i - 1) / 2.0;
                start = -1;
            }
        }
        return middles;
    };
    // Across the light band above the blocks (171 points down), and down the column 500
    // points across, which meets no red.
    const QList<double> across = strokes(true, 342);
    const QList<double> down = strokes(false, 1000);
    ASSERT_EQ(across.size(), 2) << "the frame's two sides";
    ASSERT_GE(down.size(), 2) << "the frame's top and bottom";
    EXPECT_NEAR(across[1] - across[0], 2 * 792.0, 0.6);
    EXPECT_NEAR(down[1] - down[0], 2 * 445.5, 0.6);
    EXPECT_NEAR(across[0], 2 * 324.0, 1.0);
    EXPECT_NEAR(down[0], 2 * (900 - 738.0), 1.0);
}

TEST(CapturePreviewRunFile, without_a_display_and_the_synthetic_picture_nothing_is_drawn) {
    RunningApp app("preview-offscreen");
    const Finished finished =
        runPreview(app, {"QT_QPA_PLATFORM=offscreen", "QUILLANE_CAPTURE_PREVIEW=<home>/capture.png"});
    EXPECT_EQ(finished.exitCode, 0);
    EXPECT_EQ(finished.output, "capture preview: NOT GRANTED, nothing to draw\n");
    EXPECT_FALSE(QFile::exists(app.home() + "/capture.png"));
}

TEST(CapturePreviewRunFile, the_screen_is_grabbed_on_the_main_thread) {
    requireDisplay();
    RunningApp app("preview-grab");
    const Finished finished = runPreview(app, {"QUILLANE_CAPTURE_PREVIEW=<home>/capture.png"});
    EXPECT_EQ(finished.exitCode, 0);
    EXPECT_TRUE(finished.output.startsWith("capture preview: 1920×1080 → ")) << finished.output.toStdString();
}
