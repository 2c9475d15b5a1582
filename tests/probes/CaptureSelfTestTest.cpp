// The capture self-test: the report of the built program under the test desktop, and the
// parts of its checks that must be able to fail.
#include "PrintQt.h"
#include "ProbeRun.h"
#include "probes/GrabComparison.h"
#include "probes/HarnessKit.h"
#include "probes/TextRuleChecks.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace quillane {
namespace {

using test::ProbeRun;

QStringList report() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("capture.txt"));
    const ProbeRun run = ProbeRun::run({QStringLiteral("QUILLANE_CAPTURE_SELFTEST=") + path});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString written = ProbeRun::read(path);
    EXPECT_FALSE(written.endsWith(u'\n'));
    EXPECT_EQ(run.printed, written + u'\n');
    return written.split(u'\n');
}

const QStringList order{
    "capture permission:", "capture windows:", "capture own:", "capture ratios:",
    "capture frame:", "capture long:", "capture done:", "capture text:", "capture count:",
    "capture language:", "capture again:", "capture choose:",
    "capture answer in its box", "capture reveal:", "capture keys:", "translate api:",
    "translate:", "capture grab:", "capture compare:",
};

TEST(CaptureSelfTest, report_has_every_built_line_in_order_and_none_fails) {
    const QStringList lines = report();
    ASSERT_EQ(lines.size(), order.size()) << lines.join(u'\n').toStdString();
    const QRegularExpression failed(QStringLiteral("WRONG|MISSING|FAILED|did not run|no screen"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].startsWith(order[i])) << lines[i].toStdString();
        EXPECT_FALSE(failed.match(lines[i]).hasMatch()) << lines[i].toStdString();
    }
    const QStringList exact{
        "capture permission: granted",
        "capture own: editor/line/note/pin pickable, overlay not, another app's panel not, "
        "transparent not ok",
        "capture ratios: free 400×300 ok, 16:9 533×300 ok, 9:16 393×700 ok, 1:1 760×760 ok",
        "capture frame: corner 533×300 ok, side 500×281 ok, edge 110×196 ok, free 460×225 ok, "
        "floor 8×225 ok, move 400×225 ok",
        "capture count: en/es/punctuation in words, zh/ja/mixed in characters ok",
        "capture language: simplified ok, traditional ok, english ok, japanese ok, digits ok, "
        "mixed ok/ok, product name ok, short latin ok, same ok",
        "capture done: check 30×26 ok, ✕ 30×26 ok, row 30×26/30×26/30×26, gaps 4/4 ok, "
        "marks both 10.0 ✕ 10.0 ✓ 10.0 ok, steady ok, note steady ok, absent ok, click ok, "
        "beside ok, cross ok, no scroll ok, scrolled ok, no area ok, pill without scrolling ok",
        "capture text: button 30×26 ok, no panel ok, translate 46×26 ok, the globe only picks ok, "
        "the chip asks at once ok, the words are asked for ok, copies ok, already in it ok, "
        "refused still copies ok, reads ok, two columns 2 blocks ok",
        "capture again: hidden until used ok, A silent until used ok, remembers ok, frame back ok, "
        "double-click takes it ok, button 30×26 ok, A takes it too ok, A lights it ok, "
        "a new frame puts it out ok, pill at the end ok",
        "capture choose: click chooses ok, double-click takes it ok, space fills the frame ok, "
        "Return takes it ok, 编辑 a window ok, 编辑 a frame ok, E edits it too ok",
        "capture answer in its box ok",
        "capture reveal: top first, all in 0.34 s ok",
        "capture keys: esc ok, return ok, keypad enter ok",
        "translate api: base ok, full ok, slash ok, other ok, two messages ok, one message ok, "
        "names ok",
    };
    for (const QString& line : exact)
        EXPECT_TRUE(lines.contains(line)) << line.toStdString();
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("— same place"))) << lines.last().toStdString();
}

TEST(CaptureSelfTest, long_line_stitches_the_synthetic_page) {
    const QStringList lines = report();
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "capture long: advance 300/300 ok, stitched 300×1000 ok (diff 0.0000), steps ok, still ok, "
        "upwards 300×700 ok, back and forth 300×700 ok, overlap ok")));
}

TEST(CaptureSelfTest, report_without_a_display_says_not_granted_and_skips_the_grabs) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("capture.txt"));
    const ProbeRun run = ProbeRun::run({QStringLiteral("QUILLANE_CAPTURE_SELFTEST=") + path,
                                        QStringLiteral("QT_QPA_PLATFORM=offscreen")});
    const QStringList lines = ProbeRun::read(path).split(u'\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.first(), QStringLiteral("capture permission: NOT GRANTED"));
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("capture grab: skipped, no permission"));
    EXPECT_EQ(lines.last(), QStringLiteral("capture compare: skipped, no permission"));
}

// Another X client holding Escape with no modifier: the keys line names the refusal and still
// tries the other keys.
TEST(CaptureSelfTest, keys_line_reports_a_key_another_client_holds) {
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr) << "no X display";
    XGrabKey(other, XKeysymToKeycode(other, XK_Escape), 0, DefaultRootWindow(other), False,
             GrabModeAsync, GrabModeAsync);
    XSync(other, False);
    const QStringList lines = report();
    XCloseDisplay(other);
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "capture keys: esc REFUSED (-9878), return ok, keypad enter ok")))
        << lines.join(u'\n').toStdString();
}

TEST(HarnessKit, writes_values_as_the_reports_do) {
    using K = HarnessKit;
    const QList<std::pair<QString, QString>> cases{
        {K::shortestDouble(2.0), "2.0"},
        {K::shortestDouble(1.25), "1.25"},
        {K::shortestDouble(0.1), "0.1"},
        {K::optionalText(300), "Optional(300)"},
        {K::optionalText(-300), "Optional(-300)"},
        {K::optionalText(std::nullopt), "nil"},
        {K::orNil(std::nullopt), "nil"},
        {K::sizeText(K::roundHalfAway(1440 * 1.5), K::roundHalfAway(2.5)), "2160×3"},
        {QString::number(K::roundHalfAway(-2.5)), "-3"},
        {K::fixed(0.345, 2), "0.34"},
        {K::fixed(4.5, 0), "4"},
        {K::rectText(QRectF(120, 90, 320, 180.5)), "(120.0, 90.0, 320.0, 180.5)"},
        {K::optionalRectText(QRectF(-1, 0, 2, 3)), "Optional((-1.0, 0.0, 2.0, 3.0))"},
        {K::optionalRectText(std::nullopt), "nil"},
    };
    for (const auto& [got, wanted] : cases)
        EXPECT_EQ(got, wanted);
}

TEST(GrabComparison, a_difference_of_six_hundredths_is_a_different_place) {
    EXPECT_EQ(GrabComparison::verdict(0.0), QStringLiteral("same place"));
    EXPECT_EQ(GrabComparison::verdict(0.0599), QStringLiteral("same place"));
    EXPECT_EQ(GrabComparison::verdict(0.06), QStringLiteral("DIFFERENT PLACES"));
}

TEST(InPlaceFit, an_untouched_picture_or_ink_past_the_box_fails) {
    const QImage sample = TextRuleChecks::inPlaceSample();
    EXPECT_TRUE(TextRuleChecks::inPlaceFitVerdict(sample, sample).contains(QLatin1String("WRONG")))
        << TextRuleChecks::inPlaceFitVerdict(sample, sample).toStdString();
    // Ink grown below the words but spilling past the box's right edge.
    QImage spilled = sample.copy();
    QPainter(&spilled).fillRect(QRect(60, 80, 250, 10), Qt::black);
    EXPECT_TRUE(TextRuleChecks::inPlaceFitVerdict(sample, spilled).contains(QLatin1String("px outside")));
    // The same ink kept inside the box's columns passes.
    QImage kept = sample.copy();
    QPainter(&kept).fillRect(QRect(40, 42, 200, 60), Qt::black);
    EXPECT_EQ(TextRuleChecks::inPlaceFitVerdict(sample, kept), QStringLiteral("capture answer in its box ok"));
}

} // namespace
} // namespace quillane
