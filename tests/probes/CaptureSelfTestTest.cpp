// The capture self-test: the report of the built program under the test desktop, and the
// parts of its checks that must be able to fail.
#include "PrintQt.h"
#include "ProbeRun.h"
#include "platform/Defaults.h"
#include "settings/TranslationTargets.h"
#include "probes/BarChipChecks.h"
#include "probes/GrabComparison.h"
#include "probes/HarnessKit.h"
#include "probes/LanguageMenuChecks.h"
#include "probes/StyleCheck.h"
#include "probes/SurfaceDriver.h"
#include "capture/CaptureSurface.h"
#include "probes/TextRuleChecks.h"
#include "support/X11Peer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace quillane {
namespace {

using test::ProbeRun;

// Each call is a whole run of the program. The temporary folder goes when the function returns, so
// the file is read into a string first. The checks are EXPECT because a function that returns a
// value cannot use the ASSERT forms; a failed one is recorded and the lines are still handed back.
QStringList report() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("capture.txt"));
    const ProbeRun run = ProbeRun::run({QStringLiteral("QUILLANE_CAPTURE_SELFTEST=") + path});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString written = ProbeRun::read(path);
    // The file has no newline at its end and the printed copy has exactly one. Without that rule
    // the split would give an empty last item, and both the line count and lines.last() would be
    // off by one.
    EXPECT_FALSE(written.endsWith(u'\n'));
    EXPECT_EQ(run.printed, written + u'\n');
    return written.split(u'\n');
}

// Matched by position, so a line added to the report needs its opening words at the same place
// here. The entry for the answer in its box has no colon because that line is a bare verdict.
const QStringList order{
    "capture permission:", "capture windows:", "capture own:", "capture ratios:",
    "capture frame:", "capture long:", "capture done:", "capture text:", "capture count:",
    "capture language:", "capture again:", "capture choose:", "capture chips:",
    "capture answer in its box", "capture languages:", "capture style:", "capture card:",
    "capture reveal:", "capture colour:", "capture keys:", "translate api:",
    "translate:", "capture grab:", "capture compare:",
};

// Three passes of rising strictness: the opening words and the failure words of each line, then
// whole lines with fixed text, then patterns for lines whose figures depend on fonts or colours.
TEST(CaptureSelfTest, report_has_every_built_line_in_order_and_none_fails) {
    const QStringList lines = report();
    // Fatal, because the loop uses the index of a report line in `order` too, and a surplus line
    // would read past its end.
    ASSERT_EQ(lines.size(), order.size()) << lines.join(u'\n').toStdString();
    // Searched anywhere in the line and in this case only. "NOT GRANTED" is not among the words;
    // the exact permission line below catches that.
    const QRegularExpression failed(QStringLiteral("WRONG|MISSING|FAILED|did not run|no screen"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].startsWith(order[i])) << lines[i].toStdString();
        EXPECT_FALSE(failed.match(lines[i]).hasMatch()) << lines[i].toStdString();
    }
    // Compared as whole lines, since contains() on a string list looks for an equal item. One size
    // that comes out a point different therefore fails its line, even if that line still says ok.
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
        "capture languages: offers zh-Hans/en/ja ok, current marked ok, on screen ok, width fixed "
        "46pt ok, globe opens · lights nothing ok, one panel ok, T walks en→ja→zh-Hans→en ok, T "
        "with one target ok, stored ko ok",
        "capture card: 40 ok, 30 ok, 24 ok, 20 ok, 14 ok, narrow ok, long ok, translation ok, on "
        "frame ok, low frame ok, big frame ok, centred ok, whole screen ok, flat ground ok",
        "capture colour: I armed ok, aiming flat ok, sample #0000FF/#FF0000 ok, whole repaint ok, "
        "loupe 100pt ok, result flat ok, card ok, check ok, return ok, pasteboard ok, rings ok, "
        "border ok, bar ok",
    };
    for (const QString& line : exact)
        EXPECT_TRUE(lines.contains(line)) << line.toStdString();
    // Only the ending is fixed, as the text before the dash is left open. The words are the ones
    // GrabComparison::verdict gives for a difference below 0.06.
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("— same place"))) << lines.last().toStdString();
    // The chips line's widths follow the fonts; every one of its 31 items is quoted here.
    const QRegularExpression chips(QStringLiteral(
        "^capture chips: symbols 12/12 ok, 4 30×26 ok, gap 4/4/10/4/4/4 ok, values \\d+\\+46\\+46×26 "
        "ok, confirm 30×26 ok, inside the capsule ok, capsule \\d+pt ok, tool tip owner ok, armed "
        "long/read/presentation/colour ok, where it goes ok, where it goes menu ok, remembers where "
        "ok, one press, two doors ok, T picks, M asks ok, M's chip fills ok, Y is quiet ok, ask "
        "again ok, answer pairs ok, same words ok, simplified to traditional ok, script decides ok, "
        "says where it goes ok, echoed back is a failure ok, test catches an echo ok, nothing to "
        "translate ok, a lost request ok, in place top first ok, language names ok, both texts ok, "
        "picture wins ok, paragraph ok$"));
    // The pattern is anchored at both ends, so an item added, dropped or reordered leaves no
    // match. Only the first of the three value widths and the capsule's width are free; the 46s
    // are fixed.
    EXPECT_EQ(lines.filter(chips).size(), 1) << lines.join(u'\n').toStdString();
    // The percentages are free, but both looks must end in ok. How they are counted and judged is
    // tested by the StyleCheck cases below.
    const QRegularExpression style(
        QStringLiteral("^capture style: light \\d+% light, \\d+% dark ok, dark \\d+% light, \\d+% dark ok$"));
    EXPECT_EQ(lines.filter(style).size(), 1);
}

// The run leaves the user's clipboard to its owner and the user's translation settings as
// they were, though its checks copy colours and choose targets and presentations.
TEST(CaptureSelfTest, run_leaves_the_clipboard_and_the_translation_settings_alone) {
    // An X selection stays with its owner, which answers each request for the text. The peer is
    // therefore kept until the clipboard is read after the run.
    test::X11Peer owner;
    ASSERT_TRUE(owner.isConnected());
    ASSERT_TRUE(owner.ownClipboard({{"UTF8_STRING", "the user's words"}}));
    // Two keys are stored and one is removed, so both a changed value and a newly written one
    // would show. The program runs as a process of its own, hence the sync() before it starts.
    Defaults::shared().set(QStringLiteral("translationPresentation"), QStringLiteral("card"));
    Defaults::shared().set(QStringLiteral("translationTarget"), QStringLiteral("fr"));
    Defaults::shared().remove(QStringLiteral("translationTargets"));
    Defaults::shared().sync();

    const QStringList lines = report();
    // Settings that did not change prove nothing unless the checks that touch them took place, so
    // their three lines must be in the report before anything is compared.
    ASSERT_TRUE(lines.filter(QRegularExpression("^capture (chips|languages|colour): ")).size() == 3)
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the user's words"));
    // A new object opened on the file by its path, rather than shared(), which still holds what
    // this test set itself.
    const Defaults stored(Defaults::defaultFilePath());
    EXPECT_EQ(stored.stringValue(QStringLiteral("translationPresentation")), QStringLiteral("card"));
    EXPECT_EQ(stored.stringValue(QStringLiteral("translationTarget")), QStringLiteral("fr"));
    EXPECT_FALSE(stored.contains(QStringLiteral("translationTargets")));
}

// The whole line must match, so the stitched picture may differ from the page only by what rounds
// to 0.0000. The two shorter results, 300×700, belong to scrolling upwards and back and forth.
TEST(CaptureSelfTest, long_line_stitches_the_synthetic_page) {
    const QStringList lines = report();
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "capture long: advance 300/300 ok, stitched 300×1000 ok (diff 0.0000), steps ok, still ok, "
        "upwards 300×700 ok, back and forth 300×700 ok, overlap ok")));
}

// The run is started here rather than through report(), which takes no further variables. The
// offscreen platform gives Qt no X display, and the report must still reach its last two lines.
TEST(CaptureSelfTest, report_without_a_display_says_not_granted_and_skips_the_grabs) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("capture.txt"));
    const ProbeRun run = ProbeRun::run({QStringLiteral("QUILLANE_CAPTURE_SELFTEST=") + path,
                                        QStringLiteral("QT_QPA_PLATFORM=offscreen")});
    const QStringList lines = ProbeRun::read(path).split(u'\n');
    // With three lines or more, the first, the last but one and the last are different lines, and
    // the index size() - 2 is valid.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.first(), QStringLiteral("capture permission: NOT GRANTED"));
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("capture grab: skipped, no permission"));
    EXPECT_EQ(lines.last(), QStringLiteral("capture compare: skipped, no permission"));
}

// Another X client holding Escape with no modifier: the keys line names the refusal and still
// tries the other keys.
TEST(CaptureSelfTest, keys_line_reports_a_key_another_client_holds) {
    // X gives a key with a given modifier state on a window to one client at a time. With this
    // second connection holding Escape on the root window, the program's own request for it is
    // refused.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr) << "no X display";
    XGrabKey(other, XKeysymToKeycode(other, XK_Escape), 0, DefaultRootWindow(other), False,
             GrabModeAsync, GrabModeAsync);
    // Xlib buffers requests. XSync sends the grab and waits until the server has handled it;
    // otherwise the program could start first and get the key.
    XSync(other, False);
    const QStringList lines = report();
    // Closing the connection releases the grab, so it comes after the run and not before.
    XCloseDisplay(other);
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "capture keys: esc REFUSED (-9878), return ok, keypad enter ok")))
        << lines.join(u'\n').toStdString();
}

// The checks that choose targets and where translations go keep their choices in memory and
// give the real storage back when they end: the stored settings are as they were, and reads
// and writes afterwards reach them again.
TEST(CaptureSelfTest, checks_that_choose_translation_settings_leave_the_stored_ones_alone) {
    // These checks are called inside the test's own process, so `defaults` is the very object that
    // would show a choice that had leaked into the real storage.
    Defaults& defaults = Defaults::shared();
    defaults.set(QStringLiteral("translationPresentation"), QStringLiteral("card"));
    defaults.set(QStringLiteral("translationTarget"), QStringLiteral("ja"));
    defaults.remove(QStringLiteral("translationTargets"));
    // The two functions run one after the other on the same stored settings, so the second also
    // shows whether the first gave the storage back.
    const QList<std::pair<const char*, std::function<QString()>>> checks{
        {"chips", &BarChipChecks::chipsLine}, {"languages", &LanguageMenuChecks::languagesLine}};
    for (const auto& [name, line] : checks) {
        SCOPED_TRACE(name);
        // The call has to come first: everything after it looks at the state the check left
        // behind.
        EXPECT_FALSE(line().contains(QLatin1String("WRONG")));
        EXPECT_EQ(defaults.stringValue(QStringLiteral("translationPresentation")), QStringLiteral("card"));
        EXPECT_EQ(defaults.stringValue(QStringLiteral("translationTarget")), QStringLiteral("ja"));
        EXPECT_FALSE(defaults.contains(QStringLiteral("translationTargets")));
        // The last two comparisons go through the program's own readers. They would show a memory
        // store left in place even while the stored values themselves are untouched.
        EXPECT_EQ(TranslationTargets::current(), QStringLiteral("ja"));
        EXPECT_EQ(CaptureSurface::PresentationSetting::read(), CaptureState::Presentation::card);
    }
    // Another value than the stored "ja", so a write that ended in a leftover memory store would
    // be seen.
    TranslationTargets::setCurrent(QStringLiteral("ko"));
    EXPECT_EQ(defaults.stringValue(QStringLiteral("translationTarget")), QStringLiteral("ko"));
}

TEST(HarnessKit, writes_values_as_the_reports_do) {
    using K = HarnessKit;
    // The kit rounds in two ways. roundHalfAway takes 2.5 to 3 and -2.5 to -3, while fixed() gives
    // "4" for 4.5, a tie that goes to the even digit. The "0.34" is no tie: the double nearest to
    // 0.345 lies slightly below it. Whole doubles keep their ".0", as in "2.0".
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
        {K::quotedList({"long", "read"}), "[\"long\", \"read\"]"},
        {K::quotedList({}), "[]"},
        {K::fixed(4.5, 0), "4"},
        {K::rectText(QRectF(120, 90, 320, 180.5)), "(120.0, 90.0, 320.0, 180.5)"},
        {K::optionalRectText(QRectF(-1, 0, 2, 3)), "Optional((-1.0, 0.0, 2.0, 3.0))"},
        {K::optionalRectText(std::nullopt), "nil"},
    };
    for (const auto& [got, wanted] : cases)
        EXPECT_EQ(got, wanted);
}

// The bound belongs to the failing side: 0.0599 is still the same place, 0.06 is not.
TEST(GrabComparison, a_difference_of_six_hundredths_is_a_different_place) {
    EXPECT_EQ(GrabComparison::verdict(0.0), QStringLiteral("same place"));
    EXPECT_EQ(GrabComparison::verdict(0.0599), QStringLiteral("same place"));
    EXPECT_EQ(GrabComparison::verdict(0.06), QStringLiteral("DIFFERENT PLACES"));
}

// The verdict compares a picture before and after the answer is drawn. The sample against itself
// stands for an answer that was never drawn, which must not pass.
TEST(InPlaceFit, an_untouched_picture_or_ink_past_the_box_fails) {
    const QImage sample = TextRuleChecks::inPlaceSample();
    EXPECT_TRUE(TextRuleChecks::inPlaceFitVerdict(sample, sample).contains(QLatin1String("WRONG")))
        << TextRuleChecks::inPlaceFitVerdict(sample, sample).toStdString();
    // Ink grown below the words but spilling past the box's right edge.
    QImage spilled = sample.copy();
    // This bar covers columns 60 to 309 and runs past the box. The passing one below covers 40 to
    // 239. Each painter is a temporary, so it has finished before the picture is judged.
    QPainter(&spilled).fillRect(QRect(60, 80, 250, 10), Qt::black);
    EXPECT_TRUE(TextRuleChecks::inPlaceFitVerdict(sample, spilled).contains(QLatin1String("px outside")));
    // The same ink kept inside the box's columns passes.
    QImage kept = sample.copy();
    QPainter(&kept).fillRect(QRect(40, 42, 200, 60), Qt::black);
    EXPECT_EQ(TextRuleChecks::inPlaceFitVerdict(sample, kept), QStringLiteral("capture answer in its box ok"));
}

// The toolbar as the overlay lays it out, then one fault put into it: each fault shows in the
// item that guards against it.
TEST(BarChipChecks, a_toolbar_fault_shows_in_its_item) {
    // The toolbar is read once, after a 200×120 frame in the middle of the screen has been chosen,
    // and the checks then work on copies of its rectangles without touching the surface.
    auto surface = SurfaceDriver::testSurface();
    ASSERT_TRUE(surface);
    const QRectF screen = surface->screenFrame();
    surface->selectForTesting(QRectF(screen.center() - QPointF(100, 60), QSizeF(200, 120)));
    const auto laidOut = surface->shotBarOnScreen();
    ASSERT_TRUE(laidOut);
    using Bar = CaptureSurface::ShotBarOnScreen;
    // `put` changes one copy of the toolbar, and `shows` is a piece of text that must then occur
    // among the items. It need not be a failure: the added chip expects an ok.
    struct Fault {
        const char* name;
        std::function<void(Bar&)> put;
        QString shows;
    };
    // A gap of exactly 8 before confirm already counts as not after 编辑, though its size is right.
    // Moving the long chip 2 to the left turns the gaps around it from 10 and 4 into 8 and 6.
    const QList<Fault> faults{
        {"confirm_exactly_8_after_edit", [](Bar& b) { b.confirm.moveLeft(b.edit.right() + 8); },
         "confirm 30×26 WRONG (after 编辑 false, sized true)"},
        {"a_narrow_read_chip", [](Bar& b) { b.read.setWidth(28); }, "4 30×26 WRONG (30×26 28×26 30×26 30×26)"},
        {"an_again_chip_in_the_row",
         [](Bar& b) {
             // The new chip takes the place of 编辑, which moves on by 34, one chip of 30 and a gap
             // of 4. The row then has seven gaps instead of six and is still right.
             b.again = b.edit;
             b.edit.translate(34, 0);
         },
         "gap 4/4/10/4/4/4/4 ok"},
        {"long_too_close", [](Bar& b) { b.long_.translate(-2, 0); }, "gap 4/4/8/6/4/4 WRONG (wanted 4/4/10/4/4/4)"},
        {"overlapping_wide_chips", [](Bar& b) { b.language.translate(-5, 0); },
         "WRONG (wide true/true/true, together false)"},
        {"a_chip_outside_the_capsule", [](Bar& b) { b.confirm.translate(0, 30); }, "inside the capsule WRONG"},
        {"a_capsule_off_the_screen", [&screen](Bar& b) { b.capsule.moveLeft(screen.left() - 1); },
         "WRONG (runs off the screen)"},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        // A fresh copy for each fault, so that faults do not add up.
        Bar bar = *laidOut;
        f.put(bar);
        const QString items = BarChipChecks::layoutItems(bar, screen).join(QStringLiteral(", "));
        EXPECT_TRUE(items.contains(f.shows)) << items.toStdString();
    }
    // The toolbar as laid out must give no WRONG at all; otherwise the texts found above could
    // come from the layout and not from the fault.
    EXPECT_FALSE(BarChipChecks::layoutItems(*laidOut, screen).join(u' ').contains(QLatin1String("WRONG")));
    // setLeft moves one edge only, so the menu grows 4 wider instead of shifting.
    Bar wideMenu = *laidOut;
    wideMenu.presentationMenu.setLeft(wideMenu.presentationMenu.left() - 4);
    EXPECT_EQ(BarChipChecks::whereItGoesItem(wideMenu), QStringLiteral("where it goes WRONG"));
    EXPECT_EQ(BarChipChecks::whereItGoesItem(*laidOut), QStringLiteral("where it goes ok"));
}

TEST(BarChipChecks, a_symbol_the_overlay_lacks_is_named) {
    // The count is names found out of names asked for, so the second call gives 1/2 and names the
    // one it could not find.
    EXPECT_EQ(BarChipChecks::symbolsItem(BarChipChecks::symbolNames()), QStringLiteral("symbols 12/12 ok"));
    EXPECT_EQ(BarChipChecks::symbolsItem({QStringLiteral("scroll"), QStringLiteral("wand.and.stars")}),
              QStringLiteral("symbols 1/2 WRONG (missing wand.and.stars)"));
}

// A capsule 2 × (columns + 4) by 2 × (rows + 3) points at the origin sampled every 2 points
// gives columns × rows samples: a ground of one lightness with a dark or light stroke over
// the top row of samples.
QImage capsulePicture(int columns, int rows, const QColor& ground, const std::optional<QColor>& ink) {
    // For 67 columns and 3 rows this is 142 × 12. The stroke then lies on pixel rows 4 and 5 and
    // runs the full width, so every sample in its row takes the ink.
    QImage picture(2 * columns + 8, 2 * rows + 6, QImage::Format_ARGB32_Premultiplied);
    picture.fill(ground);
    if (ink)
        QPainter(&picture).fillRect(QRect(0, picture.height() - 8, picture.width(), 2), *ink);
    return picture;
}

// 67 × 3 gives 201 samples, just over the limit that 20 × 10 = 200 fails. One row of ink is 67 of
// 201, printed as 33%, and the other 134 print as 66%: fractions are cut off, not rounded.
TEST(StyleCheck, each_look_needs_its_own_body_some_ink_and_enough_samples) {
    struct Case {
        const char* name;
        bool darkWanted;
        QImage picture;
        QString item;
    };
    const QColor white(250, 250, 250), black(20, 20, 20);
    // The first two cases share one picture. What passes for the light look fails for the dark one
    // on its surface alone, since ink is present in both.
    const QList<Case> cases{
        {"light_body_dark_ink", false, capsulePicture(67, 3, white, black), "light 66% light, 33% dark ok"},
        {"light_colours_in_the_dark_look", true, capsulePicture(67, 3, white, black),
         "dark 66% light, 33% dark WRONG (surface false, ink true)"},
        {"a_flat_body_without_ink", false, capsulePicture(67, 3, white, std::nullopt),
         "light 100% light, 0% dark WRONG (surface true, ink false)"},
        {"dark_body_light_ink", true, capsulePicture(67, 3, black, white), "dark 33% light, 66% dark ok"},
        {"two_hundred_samples_are_too_few", false, capsulePicture(20, 10, white, black),
         "light WRONG (only 200 samples)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capsule fills the picture from the origin, as the sample counts of capsulePicture
        // assume.
        const QRectF capsule(0, 0, c.picture.width(), c.picture.height());
        EXPECT_EQ(StyleCheck::lookItem(c.darkWanted ? "dark" : "light", c.darkWanted, c.picture, capsule),
                  c.item);
    }
}

} // namespace
} // namespace quillane
