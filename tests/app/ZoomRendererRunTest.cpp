// The zoom window renderer run as its own process: the three lines it prints (and no cursor
// line logged) for the window's states, sizes that are no numbers, a size too small for the sample grid, and a
// path that cannot be written.
#include "app/RunningApp.h"

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

namespace quillane::test {
namespace {

struct Printed {
    QStringList lines;
    int exitCode = -1;
};

// Each run starts the built program with no arguments and steers it by environment variables
// alone. run waits for the process to end and hands back its output and exit code, while app stays
// for the checks on files.
class ZoomRendererRun : public ::testing::Test {
protected:
    Printed run(const QString& caseName, const QStringList& variables) {
        // Replaces the app of the previous run, so shot() names a path in the newest home only.
        app = std::make_unique<RunningApp>("zoom-" + caseName);
        QProcessEnvironment environment = app->environment();
        // Variables with this prefix that are already in the environment would change the
        // renderer's state, so each run drops them and gets just the ones its test lists.
        for (const QString& key : environment.keys())
            if (key.startsWith("QUILLANE_"))
                environment.remove(key);
        // Only the first '=' splits name from value, so a value may contain more of them. <home>
        // is filled in here because the home is not known until the app above exists.
        for (const QString& pair : variables)
            environment.insert(pair.section('=', 0, 0), pair.section('=', 1).replace("<home>", app->home()));
        QProcess& process = app->process();
        process.setProcessEnvironment(environment);
        process.start(QUILLANE_EXECUTABLE, {});
        // This function returns a value, and gtest's ASSERT macros need a void function, so a
        // timeout is recorded and the run is still read.
        EXPECT_TRUE(process.waitForFinished(30000));
        Printed printed;
        printed.exitCode = process.exitCode();
        // Dropping empty parts keeps the newline at the end from counting as a further line, which
        // the tests' count of three relies on.
        printed.lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // The renderer's made-up pointer is no user's: no cursor line anywhere in the run.
        const QByteArray logged = process.readAllStandardError() +
                                  RunningApp::readFile(app->dataFolder() + "/logs/Quillane.log");
        EXPECT_FALSE(logged.contains("Zoom cursor:")) << caseName.toStdString() << "\n" << logged.toStdString();
        return printed;
    }

    // Usable only after run, which creates app.
    QString shot() const { return app->home() + "/zoom.png"; }

    std::unique_ptr<RunningApp> app;
};

TEST_F(ZoomRendererRun, the_plain_text_card_has_arrows_everywhere_and_no_edges) {
    const Printed printed = run("plain", {"QUILLANE_ZOOM_SHOT=<home>/zoom.png"});
    EXPECT_EQ(printed.exitCode, 0);
    ASSERT_EQ(printed.lines.size(), 3) << printed.lines.join('\n').toStdString();
    EXPECT_TRUE(printed.lines[0].startsWith("zoom targets: edge false, paper moves true at ")) << printed.lines[0].toStdString();
    EXPECT_TRUE(printed.lines[0].contains(", text selects true at ")) << printed.lines[0].toStdString();
    EXPECT_TRUE(printed.lines[0].endsWith(", pin is a control true"));
    EXPECT_EQ(printed.lines[1], "zoom cursors: edge ok, paper ok, text ok, pin ok");
    // In "moved 0,0 of 50,-20" the second pair is what was tried and the first what took effect: a
    // card that is not pinned neither moves nor grows.
    EXPECT_EQ(printed.lines[2],
              "zoom: wrote " + shot() +
                  " (640×440, pinned false, pin at 604,404, slider 84 wide at 512,407, card alpha 1.00, drag paper "
                  "true text false, moved 0,0 of 50,-20, widened 0 of 40, heightened 0 of 40, keyable false)");
    const QImage image(shot());
    EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(640, 440));
}

TEST_F(ZoomRendererRun, a_pinned_picture_moves_resizes_and_clamps_its_opacity) {
    // The picture lies in the test's own home, because the app's home does not exist until run
    // creates it.
    const QString picture = TempHome::current().path() + "/zoom-picture.png";
    QImage red(400, 300, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(picture));
    // The opacity asked for is 0.1, but the third line must report 0.30, the lowest value allowed.
    const Printed printed = run("pinned", {"QUILLANE_ZOOM_SHOT=<home>/zoom.png", "QUILLANE_ZOOM_PIN=",
                                           "QUILLANE_ZOOM_HOVER=1", "QUILLANE_ZOOM_OPACITY=0.1",
                                           "QUILLANE_ZOOM_IMAGE=" + picture});
    ASSERT_EQ(printed.lines.size(), 3) << printed.lines.join('\n').toStdString();
    EXPECT_TRUE(printed.lines[0].startsWith("zoom targets: edge true, paper moves true at 24,24 (100% grabbable), "
                                            "text selects false at 320,220"))
        << printed.lines[0].toStdString();
    EXPECT_EQ(printed.lines[1], "zoom cursors: edge ok, paper ok, text ok, pin ok");
    // The pin and the slider sit 40 further right and down than in the plain run (604,404 becomes
    // 644,444), matching the 40 the window grew each way. The size at the front stays 640×440.
    EXPECT_EQ(printed.lines[2],
              "zoom: wrote " + shot() +
                  " (640×440, pinned true, pin at 644,444, slider 84 wide at 552,447, card alpha 0.30, drag paper "
                  "true text true, moved 50,-20 of 50,-20, widened 40 of 40, heightened 40 of 40, keyable true)");
}

// One run with odd variables. wroteStart is searched for anywhere in the third line, because the
// path of the picture comes before it.
struct OddCase {
    const char* name;
    QStringList variables;
    QString wroteStart;
};

TEST_F(ZoomRendererRun, sizes_that_are_no_finite_numbers_count_as_absent_and_a_tiny_window_has_no_grid) {
    // 1e999 is beyond the range of a double, so it is no finite number either. The opacity of
    // -1e999 must be ignored and give 1.00; taken as a very low number it would be clamped to
    // 0.30.
    const OddCase cases[] = {
        {"nan", {"QUILLANE_ZOOM_WIDTH=nan", "QUILLANE_ZOOM_HEIGHT=inf"}, "640×440, pinned false"},
        {"overflow", {"QUILLANE_ZOOM_WIDTH=1e999", "QUILLANE_ZOOM_OPACITY=-1e999"}, "640×440, pinned false"},
    };
    for (const OddCase& c : cases) {
        QStringList variables = c.variables;
        variables << "QUILLANE_ZOOM_SHOT=<home>/zoom.png";
        const Printed printed = run(c.name, variables);
        ASSERT_EQ(printed.lines.size(), 3) << c.name;
        EXPECT_TRUE(printed.lines[2].contains(c.wroteStart)) << c.name << printed.lines[2].toStdString();
        EXPECT_TRUE(printed.lines[2].contains("card alpha 1.00")) << c.name;
    }
    const Printed tiny = run("tiny", {"QUILLANE_ZOOM_SHOT=<home>/zoom.png", "QUILLANE_ZOOM_WIDTH=40",
                                      "QUILLANE_ZOOM_HEIGHT=40"});
    ASSERT_EQ(tiny.lines.size(), 3);
    // (40, 40) lies just outside a 40 × 40 window: nothing there moves it.
    EXPECT_TRUE(tiny.lines[0].contains("paper moves false at 40,40 (0% grabbable), text selects")) << tiny.lines[0].toStdString();
    // The text is probed at the middle of the window: 320,220 in one of 640 × 440, and 20,20 in
    // this one of 40 × 40.
    EXPECT_TRUE(tiny.lines[0].contains(" at 20,20, pin is a control")) << tiny.lines[0].toStdString();
}

TEST_F(ZoomRendererRun, a_path_that_cannot_be_written_is_reported_after_the_probes) {
    const Printed printed = run("unwritable", {"QUILLANE_ZOOM_SHOT=<home>/no-such-folder/zoom.png"});
    // A failed write does not change the exit code; only the third line tells of it.
    EXPECT_EQ(printed.exitCode, 0);
    ASSERT_EQ(printed.lines.size(), 3);
    EXPECT_TRUE(printed.lines[0].startsWith("zoom targets: "));
    EXPECT_TRUE(printed.lines[1].startsWith("zoom cursors: "));
    EXPECT_TRUE(printed.lines[2].startsWith("zoom: ")) << printed.lines[2].toStdString();
    EXPECT_FALSE(printed.lines[2].startsWith("zoom: wrote"));
}

} // namespace
} // namespace quillane::test
