/*
 * Puts windows with known text or colour on a live display, runs the capture overlay over them and
 * checks what comes out: the words read, the result card, the clipboard, the log and the last
 * stored capture. The controller tests share one CaptureController, so a run goes begin, wait
 * until it is up, act on its surface, then finish or close. Text that would be hung lands in the
 * fixture's list instead. The card layout tests skip the controller and render a surface of their
 * own, whose rectangles are y-up view points until toWidget converts them.
 */
#include "SurfaceFixture.h"
#include "TestWindows.h"

#include "capture/CaptureBar.h"
#include "capture/CaptureController.h"
#include "capture/CaptureResults.h"
#include "capture/OverlayActions.h"
#include "capture/SurfaceControl.h"
#include "intake/ClipboardWatcher.h"
#include "platform/Pasteboard.h"
#include "platform/ScreenGrab.h"
#include "platform/ScreenSpace.h"
#include "support/LogLines.h"
#include "support/ClipboardReadback.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace quillane {
namespace {

using test::LogSince;

// Reading, colours and Again on the running controller, over windows the test draws.
class CaptureReadingTest : public test::SurfaceFixture {
protected:
    void SetUp() override {
        test::requireDisplay();
        test::X11Lock lock;
        SurfaceFixture::SetUp();
        // Assigning an empty set of services drops whatever hooks an earlier test left on the
        // shared controller. It has to come before the next line, which puts back the one hook
        // these tests read.
        CaptureController::services() = {};
        CaptureController::services().hangText = [this](const QString& text) { hung << text; };
        CaptureController::alert() = [](const QString&, const QString&) {};
    }
    void TearDown() override {
        // Some tests end with the overlay still up, the blank-area one for instance. The
        // controller outlives the fixture, so without this the next begin would meet a capture
        // already running.
        CaptureController::shared().close();
        SurfaceFixture::TearDown();
    }

    static CaptureController& controller() { return CaptureController::shared(); }

    // A window of ours showing `text` large at a place of the screen (Qt's points).
    std::unique_ptr<QLabel> page(const QString& text, const QRect& where) {
        auto label = std::make_unique<QLabel>(text);
        // Bypassing the window manager keeps it from moving or framing the window, so the text
        // sits exactly at the rectangle the test later reads.
        label->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        label->setStyleSheet("background: white; color: black; padding: 20px;");
        QFont font("Noto Sans CJK SC");
        font.setPixelSize(40);
        label->setFont(font);
        label->setGeometry(where);
        label->show();
        QTest::qWaitForWindowExposed(label.get());
        // Exposed means the window system has asked for a paint, not that the pixels can be
        // grabbed yet; the pause leaves time for them. The caller must hold the returned pointer
        // while it reads, as the window goes away with it.
        QTest::qWait(150);
        return label;
    }

    // Runs one capture from begin to the end of reading and leaves the overlay up, so the caller
    // can go on to finish it or inspect the card. The result has three forms: no value when a wait
    // ran out, an empty string when the area held no words, and otherwise the words.
    std::optional<QString> readArea(const QRect& where) {
        controller().begin();
        if (!test::waitUntil([] { return controller().isUp(); }))
            return std::nullopt;
        CaptureSurface* surface = controller().surface();
        OverlayActions::startReading(*surface, ScreenSpace::fromQt(QRectF(where)),
                                     CaptureState::ReadingPurpose::hang);
        // Reading ends in words or in nothing, and both stop it being under way, so one condition
        // covers either end. The two-minute limit is for slow machines; a quick reading returns at
        // once.
        if (!test::waitUntil([surface] { return !surface->state().isGoing(); }, 120000))
            return std::nullopt;
        if (surface->state().isNothing())
            return QString();
        return surface->words();
    }

    QStringList hung;
};

// The lines of text in a picture of a light result card: runs of rows holding ink, the dim
// words over a translation included, inside the card's rounded edge.
int textLines(const QImage& card) {
    // A line is counted at each change from a row without ink to a row with ink, so rows of blank,
    // ink, ink, blank, ink make 2. A line made up solely of letters such as i would count twice,
    // because of the gap under the dot; taller letters beside it bridge that gap. A null image has
    // no rows and gives 0.
    int lines = 0;
    bool inLine = false;
    for (int y = 12; y < card.height() - 12; ++y) {
        bool dark = false;
        // The scan of a row stops at its first dark pixel. Grey below 190 counts as ink, which
        // takes in dimmed words but not the light card; the margin of 12 keeps the card's edge and
        // corners out.
        for (int x = 12; x < card.width() - 12 && !dark; ++x)
            dark = qGray(card.pixel(x, y)) < 190;
        if (dark && !inLine)
            ++lines;
        inLine = dark;
    }
    return lines;
}

// The card of the words the overlay read, as the screen shows it once it has faded in.
QImage cardOnScreen(CaptureSurface& surface) {
    // A grab during the fade would catch pale letters that textLines may not count as ink, hence
    // the wait and the short pause for the last frame to reach the screen.
    test::waitUntil([&surface] { return !surface.isRevealing(); });
    QTest::qWait(100);
    const QRect widget = surface.toWidget(surface.state().resultCard).toAlignedRect();
    // The corner alone is mapped to global coordinates and the size is carried over, since moving
    // between widget and screen does not change lengths.
    const QRect global(surface.mapToGlobal(widget.topLeft()), widget.size());
    const ScreenGrab::Answer answer =
        ScreenGrab::areaImage(ScreenSpace::fromQt(QRectF(global)), surface.captureScreen(), false);
    // The answer holds either a picture or something else. The latter becomes a null image, which
    // the caller has to rule out before counting, or a failed grab would look like a card with no
    // lines.
    const auto* picture = std::get_if<QImage>(&answer);
    return picture ? *picture : QImage();
}

TEST_F(CaptureReadingTest, the_card_shows_the_read_words_line_by_line_as_the_clipboard_keeps_them) {
    const QRect where(200, 200, 700, 260);
    auto lines = page("Quiet river\nstones shine\nin the sun", where);
    const std::optional<QString> words = readArea(where);
    ASSERT_TRUE(words);
    // The two breaks are settled first, so that a wrong count further down points at the card's
    // layout and not at the reading.
    ASSERT_EQ(words->count(u'\n'), 2) << words->toStdString();
    const QImage card = cardOnScreen(*controller().surface());
    ASSERT_FALSE(card.isNull());
    EXPECT_EQ(textLines(card), 3);
}

// One card to draw: words alone when there is no translation, else the translation together with
// the words it came from. The expected lines are those of both texts added up.
struct CardCase {
    const char* name;
    QString words;
    std::optional<QString> translation;
    int lines;
};

class CardLines : public test::SurfaceFixture, public ::testing::WithParamInterface<CardCase> {};

TEST_P(CardLines, keep_the_breaks_of_the_words_and_the_translation) {
    const CardCase& c = GetParam();
    auto surface = makeSurface();
    surface->setSelection(QRectF(frame.x() + 500, frame.y() + 400, 300, 200));
    // The translation is the first argument and the words the second, the reverse of their order
    // in the case.
    if (c.translation)
        surface->showTranslationForTesting(*c.translation, c.words);
    else
        surface->preview().previewReading = c.words;
    const QImage image = render(*surface);
    // The card's rectangle is taken after the render and used directly to crop the image, so this
    // relies on the render having one pixel per widget unit.
    const QRect card = surface->toWidget(surface->state().resultCard).toAlignedRect();
    EXPECT_EQ(textLines(image.copy(card)), c.lines);
}

// A carriage return with a line feed is one break and a lone carriage return is one too, so the
// second case gives 3 lines, not 4. The first case also shows that its long line does not wrap, as
// that would make 3. The last adds two lines of words to two of translation.
const CardCase cardCases[] = {
    {"one_line_a_break", QStringLiteral("The quick brown fox jumps over the lazy dog.\nPlease send"),
     std::nullopt, 2},
    {"windows_and_old_mac_breaks", QStringLiteral("one\r\ntwo\rthree"), std::nullopt, 3},
    {"words_over_their_translation", QStringLiteral("Good morning\nThank you"),
     QStringLiteral("Buenos días\nGracias"), 4},
};

// The case's name becomes the end of the test's name, so it must be unique and made of letters,
// digits and underscores, or GoogleTest rejects it.
INSTANTIATE_TEST_SUITE_P(ResultCard, CardLines, ::testing::ValuesIn(cardCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Text too long for the screen fills a card that would reach down to the screen's bottom edge:
// it sits clear of the toolbar's capsule, its closing line in sight. A card over a low frame
// stays over the frame, and one beside a frame stays off it.
class CardAndCapsule : public test::SurfaceFixture {};

TEST_F(CardAndCapsule, a_card_keeps_clear_of_the_capsule_where_it_can) {
    QString many;
    for (int i = 0; i < 200; ++i)
        many += QStringLiteral("line %1 of a long reading\n").arg(i);
    // Both midpoints are measured from the screen's own corner, so the selections below are view
    // points and hold wherever the screen lies on the desktop.
    const double midX = frame.center().x() - frame.x(), midY = frame.height() / 2;
    const struct {
        const char* name;
        QRectF selection; // view points, y-up
        QString words;
        bool clear;
    } cases[] = {
        {"long text in the middle", QRectF(midX - 160, midY - 10, 320, 20), many, true},
        {"long text low down", QRectF(midX - 160, 150, 320, 40), many, true},
        {"a word on a low frame", QRectF(midX - 160, 30, 320, 30), QStringLiteral("Quillane 123"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto surface = makeSurface();
        // setSelection takes screen points, so the case is moved by the screen's corner here. The
        // checks further down use the case unmoved, because the card and the capsule are in view
        // points.
        surface->setSelection(c.selection.translated(frame.topLeft()));
        surface->preview().previewReading = c.words;
        render(*surface);
        const QRectF card = surface->state().resultCard;
        const QRectF capsule = CaptureBar::layout(*surface).capsule;
        ASSERT_FALSE(card.isEmpty());
        ASSERT_FALSE(capsule.isEmpty());
        EXPECT_TRUE(card.contains(c.selection.center())) << "the card covers the frame's centre";
        // The comparison binds both ways: a case marked false must overlap the capsule. For the
        // low frame that is the price of the card staying over it.
        EXPECT_EQ(!card.intersects(capsule), c.clear)
            << "card " << card.y() << "…" << card.bottom() << ", capsule up to " << capsule.bottom();
        // In y-up coordinates bottom() is y plus height and so the upper edge on screen. The card
        // must end 12 points below the top of the view, with half a point allowed for rounding.
        EXPECT_LE(card.bottom(), surface->viewBounds().bottom() - 12 + 0.5);
    }
}

TEST_F(CaptureReadingTest, english_and_chinese_words_are_read_and_kept_as_text) {
    const QRect where(200, 200, 700, 200);
    auto english = page("Quiet river stones", where);
    const std::optional<QString> words = readArea(where);
    ASSERT_TRUE(words);
    EXPECT_TRUE(words->contains("river")) << words->toStdString();
    // The words are already stored as the last capture once reading ends, before anything is
    // finished or hung.
    EXPECT_EQ(LastCapture::stored()->kind, LastCapture::Kind::words);
    const LogSince log;
    OverlayActions::finishReading(*controller().surface());
    EXPECT_FALSE(controller().isUp());
    EXPECT_EQ(hung, QStringList{*words});
    EXPECT_EQ(test::clipboardText(), *words);
    EXPECT_TRUE(test::clipboardTargets().contains(ClipboardWatcher::ourWrite));
    EXPECT_EQ(log.lines().filter(" character(s) on the line").size(), 1);
    // The Chinese page goes to the same rectangle, so the English window has to leave first or the
    // two would compete for the area.
    english.reset();

    auto chinese = page("安静的河流", where);
    const std::optional<QString> han = readArea(where);
    ASSERT_TRUE(han);
    EXPECT_TRUE(han->contains("河流")) << han->toStdString();
}

// The window of the title given, where the screen shows it (its inside, without the frame the
// window manager adds), once it has one.
std::optional<QRect> windowNamed(const QString& title) {
    std::optional<QRect> where;
    test::waitUntil([&] {
        QProcess info;
        // A search by title finds no window until the terminal has made one, so the command is run
        // anew on each poll.
        info.start("xwininfo", {"-name", title});
        info.waitForFinished();
        const QString answer = QString::fromUtf8(info.readAllStandardOutput());
        // Takes the first whole number after a label and its colon, so "Width:  250" gives 250. A
        // label that is not there gives 0, which is why the numbers are used after the map state
        // has been checked.
        const auto number = [&](const char* label) {
            const QRegularExpression line(QString::fromLatin1(label) + ":\\s+(-?\\d+)");
            return line.match(answer).captured(1).toInt();
        };
        // This text is missing both when no window has the title and when the window is not yet
        // shown, so one test covers both and the poll goes on.
        if (!answer.contains("Map State: IsViewable"))
            return false;
        where = QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"),
                      number("Width"), number("Height"));
        return true;
    }, 10000);
    return where;
}

// What a terminal shows in its 6×13 bitmap font, read off the screen as a user reads an area
// of it: every word, mark and digit as it stands.
TEST_F(CaptureReadingTest, a_terminals_small_bitmap_text_is_read_as_it_shows) {
    const QString shown = QStringLiteral(
        "tom@desk:~/notes$ cat todo.txt\n"
        "- renew passport, \"before June\".\n"
        "- call the dentist on 020 7946 0321.\n"
        "- pay the rent (850.00) on the 1st.\n"
        "tom@desk:~/notes$ wc -l todo.txt\n"
        "3 todo.txt");
    QTemporaryDir folder;
    QFile text(folder.filePath("todo.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(shown.toUtf8());
    text.close();
    QProcess terminal;
    // The longest line has 36 characters and there are six lines, so 40 by 7 cells show the text
    // without wrapping or scrolling. The escape sequence hides the cursor, which could otherwise
    // be read as a mark. The file's path arrives in the shell as $0, and the sleep keeps the
    // window open.
    terminal.start("xterm", {"-T", "small-text-reading", "-fn", "6x13", "-geometry", "40x7+300+300",
                             "-b", "5", "-bw", "0", "+sb", "-e", "sh", "-c",
                             "printf '\\033[?25l'; cat \"$0\"; sleep 60", text.fileName()});
    ASSERT_TRUE(terminal.waitForStarted());
    const std::optional<QRect> where = windowNamed("small-text-reading");
    ASSERT_TRUE(where);
    // The window can be viewable before the shell inside it has printed anything.
    QTest::qWait(500);
    const std::optional<QString> words = readArea(*where);
    // The terminal is stopped before the next assertion, because a failed ASSERT leaves the test
    // at once.
    terminal.kill();
    terminal.waitForFinished();
    ASSERT_TRUE(words);
    QStringList lines;
    // Runs of spaces shrink to one and the ends are trimmed, so the width of a gap does not
    // matter, while a missing space or a wrong mark still fails.
    for (const QString& line : words->split('\n'))
        lines.append(line.simplified());
    EXPECT_EQ(lines.join('\n').toStdString(), shown.toStdString());
}

TEST_F(CaptureReadingTest, a_blank_area_finds_nothing_and_return_keeps_nothing) {
    const QRect where(300, 300, 400, 200);
    auto blank = page("", where);
    const std::optional<QString> words = readArea(where);
    ASSERT_TRUE(words);
    EXPECT_TRUE(words->isEmpty());
    // With no words to keep, Return neither closes the overlay nor hangs anything.
    SurfaceControl::keyDown(*controller().surface(), Qt::Key_Return);
    EXPECT_TRUE(controller().isUp());
    EXPECT_TRUE(hung.isEmpty());
}

TEST_F(CaptureReadingTest, a_red_window_gives_its_colour_to_the_clipboard_and_the_line) {
    test::TestWindows others;
    const uint32_t red = others.open(QRect(500, 400, 200, 150), 0xff0000, "Red");
    ASSERT_TRUE(test::waitUntil([&] { return others.isMapped(red); }));
    QTest::qWait(100);
    controller().begin();
    ASSERT_TRUE(test::waitUntil([] { return controller().isUp(); }));
    CaptureSurface& surface = *controller().surface();
    SurfaceControl::keyDown(surface, Qt::Key_I);
    ASSERT_TRUE(surface.state().colourAiming);
    // The point lies inside the red window, which spans 500 to 700 across and 400 to 550 down in
    // Qt's coordinates. It passes through screen points to view points, which is what mouseDown
    // takes.
    SurfaceControl::mouseDown(surface, surface.toView(ScreenSpace::fromQt(QPointF(600, 470))), false);
    ASSERT_TRUE(surface.state().colourResult);
    const LogSince log;
    SurfaceControl::keyDown(surface, Qt::Key_Enter);
    EXPECT_FALSE(controller().isUp());
    EXPECT_EQ(hung, QStringList{"#FF0000"});
    EXPECT_EQ(test::clipboardText(), "#FF0000");
    EXPECT_TRUE(log.lines().contains("Capture colour: #FF0000 on the line"));
    others.close(red);
}

TEST_F(CaptureReadingTest, again_puts_the_frame_back_in_place_or_on_its_screen) {
    const QRectF frame = ScreenSpace::frame(QGuiApplication::primaryScreen());
    // The offsets of 120 and 300 from the screen's corner are the numbers the log line below must
    // show, whatever the screen's place on the desktop.
    const QRectF last(frame.x() + 120, frame.y() + 300, 800, 600);
    LastCapture::store(LastCapture{LastCapture::Kind::area, last, {}});
    controller().begin();
    ASSERT_TRUE(test::waitUntil([] { return controller().isUp(); }));
    const CaptureSurface* first = controller().surface();
    const LogSince log;
    SurfaceControl::keyDown(*controller().surface(), Qt::Key_A);
    ASSERT_TRUE(test::waitUntil([&] { return controller().surface()->state().selection.has_value(); }));
    EXPECT_EQ(controller().surface(), first) << "restored in place, without a new grab";
    EXPECT_EQ(*controller().surface()->state().selection, last);
    EXPECT_TRUE(controller().surface()->state().againShowing);
    EXPECT_TRUE(log.lines().contains("Capture again: area 800×600 at 120,300"));

    // A frame partly or wholly off every screen starts a new capture on the screen of its
    // centre, or else under the pointer, and goes over unchanged, Again lit.
    const QRectF beyond(frame.right() - 100, frame.y() + 100, 300, 200);
    const QRectF nowhere(-5000, -5000, 50, 50);
    for (const QRectF& stored : {beyond, nowhere}) {
        LastCapture::store(LastCapture{LastCapture::Kind::area, stored, {}});
        // The overlay is closed so that restoreLast has to start a new capture and cannot restore
        // in place as above.
        controller().close();
        CaptureResults::restoreLast(controller());
        ASSERT_TRUE(test::waitUntil([] { return controller().isUp(); }));
        ASSERT_TRUE(test::waitUntil([] { return controller().surface()->state().selection.has_value(); }))
            << stored.x();
        // The expected screen is asked of screenFor and not written down, so the check holds with
        // one screen or several.
        EXPECT_EQ(controller().screen(), CaptureController::screenFor(stored));
        EXPECT_EQ(*controller().surface()->state().selection, stored);
        EXPECT_TRUE(controller().surface()->state().againShowing);
    }
}

} // namespace
} // namespace quillane
