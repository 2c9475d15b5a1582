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

TEST(CapturePreviewRunFile, the_screen_is_grabbed_on_the_main_thread) {
    requireDisplay();
    RunningApp app("preview-grab");
    const Finished finished = runPreview(app, {"QUILLANE_CAPTURE_PREVIEW=<home>/capture.png"});
    EXPECT_EQ(finished.exitCode, 0);
    EXPECT_TRUE(finished.output.startsWith("capture preview: 1920×1080 → ")) << finished.output.toStdString();
}
