/*
 * Drives paging, hiding and previewing of the line by wheel, buttons and keys. The
 * InputMonitorPaging tests call page() directly and compare the line's offset with what stays in
 * the accumulator. The InputMonitorsOnX11 tests start the watches, send input with xdotool and
 * read the outcome from the line, the log and the lists the fixture's hooks fill. Both build on
 * MonitorRig, where cards are hung first, the line is then opened pinned, and startAt() picks the
 * offset a test begins from. Input sent by xdotool arrives on its own time, so a change is awaited
 * with waitUntil() and the absence of one with settle().
 */
#include "app/InputMonitors.h"
#include "app/PointerTickLogic.h"
#include "app/ShowHideRig.h"
#include "core/Note.h"
#include "support/TempHome.h"
#include "support/X11Peer.h"

#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quillane;
using quillane::test::waitUntil;

namespace {

// True means that xdotool ran and exited with 0 within ten seconds, not that the program has
// handled the events yet. A missing xdotool also gives false, since a process that never started
// cannot finish.
bool xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// The condition never comes true, so the full time passes. That is what a test needs before it can
// claim that nothing happened.
void settle(int ms = 300) {
    waitUntil([] { return false; }, ms);
}

// The line with more cards than one page holds, opened pinned, and the monitors over it.
class MonitorRig {
public:
    explicit MonitorRig(InputMonitors::Hooks hooks = {}) {
        // The settings are shared by the whole process, so both keys are cleared here and again in
        // the destructor. A test that wants another value must set it after building the rig.
        Defaults::shared().remove(InputMonitors::panReversedKey);
        Defaults::shared().remove(InputMonitors::sideButtonPagingKey);
        // The panel needs its place before room() or hangMoreThanAPage() is used, because both
        // work from the width of its frame.
        rig.panel.place(QGuiApplication::primaryScreen());
        monitors = std::make_unique<InputMonitors>(*rig.line, *rig.showHide, rig.panel,
                                                   std::move(hooks));
        QObject::connect(rig.line.get(), &Line::filterCollapsed, &context, [this] { ++collapses; });
    }
    ~MonitorRig() {
        Defaults::shared().remove(InputMonitors::panReversedKey);
        Defaults::shared().remove(InputMonitors::sideButtonPagingKey);
    }

    // How many cards one page holds for the deck now chosen. The answer can change with setDeck(),
    // so ask again after switching.
    int room() const {
        return PointerTickLogic::pagerRoom(rig.panel.frame().width(), rig.line->deck());
    }

    // Hangs one full clipboard page plus `extra` cards, which makes `extra` the last offset that
    // can be reached: 12 by default, 2 when called with 2.
    void hangMoreThanAPage(int extra = 12) {
        const int count = PointerTickLogic::pagerRoom(rig.panel.frame().width(), Line::Deck::clipboard) + extra;
        for (int i = 0; i < count; ++i)
            rig.hangCard(QStringLiteral("card %1").arg(i));
    }

    // A failed ASSERT leaves just this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well.
    void openPinned() {
        rig.showHide->openPinned();
        ASSERT_TRUE(rig.showHide->isRevealed());
    }

    // Pages to `offset` through the line itself.
    void startAt(int offset) {
        // pan() takes a distance, not a target, hence the subtraction: from 0 to 5 it is asked for
        // 5.
        rig.line->pan(offset - rig.line->panOffset(), room());
        ASSERT_EQ(rig.line->panOffset(), offset);
        collapses = 0; // hanging the cards posted it too
    }

    // Member order matters. Destruction runs backwards, so the monitors go before the line,
    // showHide and panel they were given, and `context` cuts the filterCollapsed connection while
    // the line still exists.
    test::ShowHideRig rig;
    QObject context;
    int collapses = 0;
    std::unique_ptr<InputMonitors> monitors;
};

} // namespace

// Table of deltas against the offset and the remainder. A precise delta costs 60 a step and a
// wheel delta 0.2, so a wheel delta of 0.5 makes two steps (0.4) and leaves 0.1. One call makes at
// most three steps: 2.5 pages three and keeps 0.6, not the 1.9 that subtraction alone would leave.
TEST(InputMonitorPaging, DeltasTurnIntoStepsAsTheAccumulatorAllows) {
    struct Case {
        const char* what;
        QList<double> deltas;
        bool precise;
        bool reversed;
        int offsetAfter; // from 5
        double accumulatorAfter;
    };
    // The 0.6 row guards against rounding: in doubles 0.6 / 0.2 comes out just below 3, and plain
    // truncation would page two cards. With reversal on, a positive delta lowers the offset and a
    // negative one raises it.
    const Case cases[] = {
        {"59 points of a swipe page nothing", {59}, true, true, 5, 59},
        {"reaching 60 pages one and keeps the rest", {59, 2}, true, true, 4, 1},
        {"a wheel delta of 0.5 pages two", {0.5}, false, true, 3, 0.1},
        {"one of 1.0 pages three", {1.0}, false, true, 2, 0.4},
        {"never more than three", {2.5}, false, true, 2, 0.6},
        {"0.6 is three steps, not two", {0.6}, false, true, 2, 0.0},
        {"too little waits", {0.1}, false, true, 5, 0.1},
        {"reversal off pages forwards", {0.5}, false, false, 7, 0.1},
        {"a negative delta pages forwards", {-1.0}, false, true, 8, -0.4},
    };
    // Each case gets its own rig, so no remainder or setting carries over from the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MonitorRig m;
        m.hangMoreThanAPage();
        ASSERT_NO_FATAL_FAILURE(m.openPinned());
        m.startAt(5);
        Defaults::shared().set(InputMonitors::panReversedKey, c.reversed);
        for (double delta : c.deltas)
            m.monitors->page(delta, c.precise);
        EXPECT_EQ(m.rig.line->panOffset(), c.offsetAfter);
        // Compared with a tolerance, because remainders such as 0.5 - 0.4 are not exact in
        // doubles.
        EXPECT_NEAR(m.monitors->panAccumulator(), c.accumulatorAfter, 1e-9);
        // The filter collapses once for a call that pages, however many steps it makes, and not at
        // all while the delta merely accumulates.
        EXPECT_EQ(m.collapses, c.offsetAfter == 5 ? 0 : 1);
    }
}

// Two reasons for ignoring a delta: exactly one page of cards, and a line that was never opened.
TEST(InputMonitorPaging, NothingPagesWhenTheLineIsUpOrFitsItsCards) {
    MonitorRig fits;
    for (int i = 0; i < fits.room(); ++i)
        fits.rig.hangCard(QStringLiteral("card %1").arg(i));
    ASSERT_NO_FATAL_FAILURE(fits.openPinned());
    fits.collapses = 0;
    // 30 is half a step, so it could not page anyway. Had it been heard, though, the accumulator
    // would hold 30; finding 0 shows that the delta was dropped before it was added.
    fits.monitors->page(30, true);
    EXPECT_EQ(fits.monitors->panAccumulator(), 0) << "the accumulator is left alone";
    EXPECT_EQ(fits.collapses, 0);

    MonitorRig up;
    up.hangMoreThanAPage();
    // The same delta pages three cards on an opened line, as the table above has it.
    up.monitors->page(1.0, false);
    EXPECT_EQ(up.rig.line->panOffset(), 0);
    EXPECT_EQ(up.monitors->panAccumulator(), 0);
}

TEST(InputMonitorPaging, AtTheEndTheAccumulatorEmpties) {
    MonitorRig m;
    m.hangMoreThanAPage(2);
    ASSERT_NO_FATAL_FAILURE(m.openPinned());
    m.startAt(2); // the last page
    // Away from the end this would page three cards and leave -0.4. At the end the remainder is
    // dropped too, so no leftover push waits there.
    m.monitors->page(-1.0, false);
    EXPECT_EQ(m.rig.line->panOffset(), 2);
    EXPECT_EQ(m.monitors->panAccumulator(), 0);
}

TEST(InputMonitorPaging, NotesDeckPagesByItsOwnCards) {
    MonitorRig m;
    m.rig.line->setDeck(Line::Deck::notes);
    // Counted after setDeck(), so that the page size is that of the notes deck. Four notes more
    // than a page leave room for the two steps expected below.
    const int count = m.room() + 4;
    for (int i = 0; i < count; ++i) {
        Note note;
        note.text = QStringLiteral("note %1").arg(i);
        m.rig.line->hang(note);
    }
    ASSERT_EQ(m.rig.line->deck(), Line::Deck::notes);
    ASSERT_TRUE(m.rig.line->items().isEmpty()) << "no clipboard card at all";
    ASSERT_NO_FATAL_FAILURE(m.openPinned());
    // The reversal setting is unset here, and a negative delta still pages forwards: unset counts
    // as on.
    m.monitors->page(-0.5, false);
    EXPECT_EQ(m.rig.line->panOffset(), 2);
}

namespace {

// The monitors on the real X display: a window of this program across the top of the screen
// where the panel lies, and every other press going to the desktop or another client.
class InputMonitorsOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::requireDisplay());
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            << "These tests drive the pointer and keys with xdotool; install it.";
        InputMonitors::Hooks hooks;
        // Says yes to any point it is asked about, so the tests do not depend on which desktop
        // panel is running.
        hooks.isMenuBar = [](const QPoint&) { return true; };
        hooks.zoomIsShowingAny = [this] { return zoomShowing; };
        hooks.dismissZoom = [this] { ++dismissals; };
        // Hit rectangles are in panel coordinates while the hook answers in screen coordinates, so
        // the panel's corner is added. `m` is looked up when the hook is called, which lets the
        // hook be written before the rig exists.
        hooks.cardFrame = [this](const QUuid& id) -> std::optional<QRectF> {
            const QRectF rect = m->rig.line->hitRects().value(id);
            return rect.translated(m->rig.panel.frame().topLeft());
        };
        // Records the request and opens nothing, so tests can count previews and see where each
        // was to be anchored.
        hooks.toggleZoom = [this](const Tolped& card, const QPointF& anchor, QScreen*) {
            toggled.append(card.id);
            anchors.append(anchor);
        };
        hooks.openFile = [this](const QUrl& url) { opened.append(url); };
        m = std::make_unique<MonitorRig>(hooks);
        m->hangMoreThanAPage();
        ASSERT_NO_FATAL_FAILURE(m->openPinned());
        panelFrame = m->rig.panel.frame();

        // Without the window manager the window lies exactly over the panel's frame and on top. It
        // takes no focus, so keys keep going to whichever window a test has given them to.
        own.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                           Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
        own.setAttribute(Qt::WA_ShowWithoutActivating);
        own.setGeometry(panelFrame);
        own.show();
        // Until the window is exposed, a click sent there could land on whatever lies beneath it.
        ASSERT_TRUE(waitUntil([&] { return own.windowHandle() && own.windowHandle()->isExposed(); }));

        // The first visible card, 10..170 across and 20..190 down in the panel.
        firstCard = m->rig.line->visibleItems(m->room()).first().id;
        m->rig.line->setHitRects({{firstCard, QRectF(10, 20, 160, 170)}});

        // The watches start last, once the cards, the window and the hit rectangle are in place.
        for (auto watch : {&InputMonitors::watchMenuBarClicks, &InputMonitors::watchOutsideClicks,
                           &InputMonitors::watchScroll, &InputMonitors::watchSideButtons,
                           &InputMonitors::watchZoomKey, &InputMonitors::watchSpacePreview,
                           &InputMonitors::watchFrontmost})
            (m->monitors.get()->*watch)();
        settle(100);
    }

    // Moves the pointer off the line, so the next test does not begin with it resting on a card.
    void TearDown() override { xdotool({"mousemove", "960", "700"}); }

    // Turns a point of the panel into one of the screen, the coordinates xdotool wants.
    QPoint onScreen(int x, int y) const { return panelFrame.topLeft() + QPoint(x, y); }
    QStringList at(const QPoint& point) const {
        return {"mousemove", QString::number(point.x()), QString::number(point.y())};
    }
    // A spot of the desktop far below the line, where no window lies.
    QStringList atDesktop() const { return {"mousemove", "1500", "900"}; }

    // Declared first, so it is taken before SetUp() runs and released last, after the window and
    // the monitors are gone.
    test::X11Lock lock;
    std::unique_ptr<MonitorRig> m;
    QWidget own;
    QRect panelFrame;
    QUuid firstCard;
    bool zoomShowing = false;
    int dismissals = 0;
    QList<QUuid> toggled;
    QList<QPointF> anchors;
    QList<QUrl> opened;
};

} // namespace

TEST_F(InputMonitorsOnX11, WheelOverTheLinePagesEitherWay) {
    m->startAt(3);
    ASSERT_TRUE(xdotool(at(onScreen(600, 100)) + QStringList{"click", "5"}));
    ASSERT_TRUE(waitUntil([&] { return m->rig.line->panOffset() != 3; }));
    EXPECT_EQ(m->rig.line->panOffset(), 6) << "wheel down pages forwards with reversal on";

    ASSERT_TRUE(xdotool({"click", "4"}));
    ASSERT_TRUE(waitUntil([&] { return m->rig.line->panOffset() != 6; }));
    EXPECT_EQ(m->rig.line->panOffset(), 3);
    EXPECT_TRUE(m->rig.logLines().contains("Wheel notch: dy=-1.0 dx=0.0 precise=false owned=true"));

    // Sideways over this program's own window: seen once, not once more as a press elsewhere.
    ASSERT_TRUE(xdotool({"click", "7"}));
    ASSERT_TRUE(waitUntil([&] { return m->rig.line->panOffset() != 3; }));
    // A second hearing of the same notch would page on to 9, still within the 12 that can be
    // reached, so the wait would reveal it.
    settle();
    EXPECT_EQ(m->rig.line->panOffset(), 6);
}

// X button 9 pages one card forwards and button 8 one back: 3 to 4, then two clicks to 2.
TEST_F(InputMonitorsOnX11, SideButtonsPageOneCardOnlyWhenSwitchedOn) {
    m->startAt(3);
    ASSERT_TRUE(xdotool(at(onScreen(600, 100)) + QStringList{"click", "9"}));
    settle();
    EXPECT_EQ(m->rig.line->panOffset(), 3) << "side-button paging is off by default";

    // Set while the watch is already running; the next click obeys it without a new start.
    Defaults::shared().set(InputMonitors::sideButtonPagingKey, true);
    ASSERT_TRUE(xdotool({"click", "9"}));
    ASSERT_TRUE(waitUntil([&] { return m->rig.line->panOffset() == 4; }));
    ASSERT_TRUE(xdotool({"click", "8", "click", "8"}));
    ASSERT_TRUE(waitUntil([&] { return m->rig.line->panOffset() == 2; }));
    // The log counts the buttons from 0, as the third and fourth beyond the left one.
    EXPECT_TRUE(m->rig.logLines().contains("Side button 4 heard; band=true"));
    EXPECT_TRUE(m->rig.logLines().contains("Side button 3 heard; band=true"));
}

TEST_F(InputMonitorsOnX11, ElsewhereOnlySidewaysScrollingPages) {
    m->startAt(3);
    // An odd number of notches, so that they could not cancel out: down, up, down would end at 6
    // if they were heard.
    ASSERT_TRUE(xdotool(atDesktop() + QStringList{"click", "5", "click", "4", "click", "5"}));
    settle();
    EXPECT_EQ(m->rig.line->panOffset(), 3) << "up and down belong to the program under the pointer";

    ASSERT_TRUE(xdotool({"click", "7"}));
    ASSERT_TRUE(waitUntil([&] { return m->rig.line->panOffset() != 3; }));
    EXPECT_EQ(m->rig.line->panOffset(), 6);
    ASSERT_TRUE(xdotool({"click", "6"}));
    ASSERT_TRUE(waitUntil([&] { return m->rig.line->panOffset() != 6; }));
    EXPECT_EQ(m->rig.line->panOffset(), 3);
}

TEST_F(InputMonitorsOnX11, ClickElsewherePutsThePinnedLineAwayButNotOverTheBandOrACard) {
    // A tall note-like card reaching below the 260 band.
    m->rig.line->setHitRects({{firstCard, QRectF(10, 20, 160, 400)}});
    // Two spots that must not count as elsewhere: y 240 is inside the band but right of the card,
    // and y 380 is below the band but inside the card, which spans 20 to 420.
    ASSERT_TRUE(xdotool(at(onScreen(900, 240)) + QStringList{"click", "1"}));
    ASSERT_TRUE(xdotool(at(onScreen(90, 380)) + QStringList{"click", "1"}));
    settle();
    EXPECT_TRUE(m->rig.showHide->isRevealed()) << "in the band or on a card: nothing";

    // prop() is the lock. The same desktop click is sent to a locked and then to an unlocked line,
    // so the lock alone makes the difference.
    m->rig.showHide->prop(true);
    ASSERT_TRUE(xdotool(atDesktop() + QStringList{"click", "1"}));
    settle();
    EXPECT_TRUE(m->rig.showHide->isRevealed()) << "a locked line stays";

    m->rig.showHide->prop(false);
    m->rig.showHide->openPinned();
    ASSERT_TRUE(xdotool({"click", "1"}));
    EXPECT_TRUE(waitUntil([&] { return !m->rig.showHide->isRevealed(); }));
}

TEST_F(InputMonitorsOnX11, ClickOnTheTopPanelHidesAndQuietsTheTrigger) {
    own.hide(); // the top panel itself is under the pointer, not a window of this program
    // The spy has to exist before the click, or the signal could pass unrecorded.
    QSignalSpy quiet(m->monitors.get(), &InputMonitors::menuBarClicked);
    ASSERT_TRUE(xdotool(at(QPoint(1500, 5)) + QStringList{"click", "1"}));
    ASSERT_TRUE(waitUntil([&] { return quiet.count() == 1; }));
    EXPECT_FALSE(m->rig.showHide->isRevealed());
    EXPECT_FALSE(m->rig.showHide->pinned());
    EXPECT_TRUE(m->rig.logLines().contains("Menu-bar click: notch trigger suppressed"));
}

// One Escape does one thing. On an unlocked line it asks for the preview to close and leaves the
// line showing; on a locked one it unlocks and hides the line, and the dismissal count stays at 1.
TEST_F(InputMonitorsOnX11, EscElsewhereUnlocksALockedLineElseClosesThePreview) {
    test::X11Peer peer;
    ASSERT_TRUE(peer.openWindow("editor", "PeerEditor"));
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    ASSERT_TRUE(waitUntil([&] { return dismissals == 1; }));
    EXPECT_TRUE(m->rig.showHide->isRevealed());

    m->rig.showHide->prop(true);
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    ASSERT_TRUE(waitUntil([&] { return !m->rig.showHide->isRevealed(); }));
    // The lock is held in both showHide and the line, and both must let go.
    EXPECT_FALSE(m->rig.showHide->propped());
    EXPECT_FALSE(m->rig.line->propped());
    EXPECT_EQ(dismissals, 1);
}

// The anchor follows from the hit rectangle: 10 + 160 / 2 = 90 across and 20 + 170 = 190 down,
// moved to the screen.
TEST_F(InputMonitorsOnX11, CtrlReturnElsewherePreviewsTheCardUnderThePointer) {
    test::X11Peer peer;
    ASSERT_TRUE(peer.openWindow("editor", "PeerEditor"));
    ASSERT_TRUE(xdotool(at(onScreen(90, 100)) + QStringList{"key", "Return", "ctrl+Return"}));
    ASSERT_TRUE(waitUntil([&] { return toggled.size() == 1; }));
    // Plain Return was sent as well, so a little more time is given for a wrong second preview to
    // show up.
    settle(100);
    EXPECT_EQ(toggled, QList<QUuid>{firstCard}) << "plain Return is no zoom key";
    // Below the middle of the card's rectangle on screen.
    EXPECT_EQ(anchors.first(), QPointF(onScreen(90, 190)));
}

TEST_F(InputMonitorsOnX11, SpaceOverACardIsTakenOnlyWhileThePointerIsOnIt) {
    test::X11Peer peer;
    ASSERT_TRUE(peer.openWindow("editor", "PeerEditor"));
    ASSERT_TRUE(xdotool(at(onScreen(90, 100))));
    // updateSpaceKey() depends on where the pointer is, so the move must have reached Qt first.
    ASSERT_TRUE(waitUntil([&] { return QCursor::pos() == onScreen(90, 100); }));
    m->monitors->updateSpaceKey();
    ASSERT_TRUE(m->monitors->spaceKeyArmed());

    ASSERT_TRUE(xdotool({"key", "space"}));
    ASSERT_TRUE(waitUntil([&] { return toggled.size() == 1; }));
    EXPECT_EQ(toggled.first(), firstCard);

    ASSERT_TRUE(xdotool(atDesktop()));
    ASSERT_TRUE(waitUntil([&] { return QCursor::pos() == QPoint(1500, 900); }));
    m->monitors->updateSpaceKey();
    EXPECT_FALSE(m->monitors->spaceKeyArmed());
    // Counted beforehand, so that just a press arriving after the disarming can satisfy the wait.
    const int typedBefore = peer.keyPresses().size();
    ASSERT_TRUE(xdotool({"key", "space"}));
    EXPECT_TRUE(waitUntil([&] { return peer.keyPresses().size() > typedBefore; }))
        << "Space types normally again";
    EXPECT_EQ(toggled.size(), 1);
    const QStringList log = m->rig.logLines();
    EXPECT_TRUE(log.contains("Space preview armed: install=0 register=0"));
    EXPECT_TRUE(log.contains("Space preview disarmed"));
}

// A file or a folder goes to the desktop's opener; a pipe (which would hold the opener up) or
// a file that is gone does not.
TEST_F(InputMonitorsOnX11, SpaceOnASingleFileCardOpensAFileOrAFolderOnly) {
    const QString place = test::TempHome::current().path() + "/space";
    QDir().mkpath(place + "/folder");
    QFile text(place + "/notes.txt");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();
    // A named pipe has no writer here, so opening it for reading would block.
    ASSERT_EQ(::mkfifo(QFile::encodeName(place + "/pipe").constData(), 0600), 0);
    const struct {
        const char* name;
        bool opens;
    } cases[] = {{"notes.txt", true}, {"folder", true}, {"pipe", false}, {"gone.txt", false}};
    ASSERT_TRUE(xdotool(at(onScreen(90, 100))));
    ASSERT_TRUE(waitUntil([&] { return QCursor::pos() == onScreen(90, 100); }));
    // Each new card takes over the one hit rectangle, right under the resting pointer, so
    // toggleHoveredZoom() meets that card and not an earlier one.
    for (const auto& c : cases) {
        opened.clear();
        const QUrl file = QUrl::fromLocalFile(place + "/" + c.name);
        const QUuid fileCard = m->rig.line->hang(Payload::file({file}), Origin("Test"), true);
        m->rig.line->setHitRects({{fileCard, QRectF(10, 20, 160, 170)}});
        m->monitors->toggleHoveredZoom();
        EXPECT_EQ(opened, c.opens ? QList<QUrl>{file} : QList<QUrl>{}) << c.name;
    }
    // A file that is not opened does not fall back to a preview either.
    EXPECT_TRUE(toggled.isEmpty());
}

namespace {

// A window of this program with a text field and a plain button, counting the keys they get.
class KeyCountingField : public QLineEdit {
public:
    int returns = 0;
    int spaces = 0;

protected:
    // Counts before handing the key on, so the field still types normally. Modifiers are not
    // looked at: a Ctrl+Return that got this far would count as a Return, which is how the test
    // below can tell that it was swallowed.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return)
            ++returns;
        if (event->key() == Qt::Key_Space)
            ++spaces;
        QLineEdit::keyPressEvent(event);
    }
};

} // namespace

TEST_F(InputMonitorsOnX11, InOwnWindowsCtrlReturnIsSwallowedAndSpaceLeftToTextFields) {
    QWidget editor;
    // The layout makes `editor` the parent of both widgets, which are deleted with it.
    auto* layout = new QVBoxLayout(&editor);
    auto* field = new KeyCountingField;
    auto* other = new QWidget;
    other->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(field);
    layout->addWidget(other);
    editor.setGeometry(700, 500, 300, 120);
    editor.show();
    editor.activateWindow();
    field->setFocus();
    // Both conditions are needed: keys sent before the window is active would go to another
    // program.
    ASSERT_TRUE(waitUntil([&] {
        return QGuiApplication::applicationState() == Qt::ApplicationActive && field->hasFocus();
    })) << "the window did not get the focus";

    // Plain Return comes last, so once it has been counted the two keys before it have been dealt
    // with.
    ASSERT_TRUE(xdotool(at(onScreen(90, 100)) + QStringList{"key", "ctrl+Return", "space", "Return"}));
    ASSERT_TRUE(waitUntil([&] { return field->returns == 1; }));
    EXPECT_EQ(toggled, QList<QUuid>{firstCard}) << "Ctrl+Return previews the card under the pointer";
    EXPECT_EQ(field->returns, 1) << "only the plain Return reached the field";
    EXPECT_EQ(field->spaces, 1) << "Space types into a text field";

    // The same key with the focus off the text field: now Space previews the card and the field's
    // count stays at 1.
    other->setFocus();
    ASSERT_TRUE(waitUntil([&] { return other->hasFocus(); }));
    ASSERT_TRUE(xdotool({"key", "space"}));
    ASSERT_TRUE(waitUntil([&] { return toggled.size() == 2; }));
    EXPECT_EQ(field->spaces, 1);
}
