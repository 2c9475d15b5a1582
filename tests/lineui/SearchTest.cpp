// The search panel over a real line view on the X desktop: typed keys reach its field and
// narrow the line; Return, losing the keyboard, Esc and the line going up and down move it
// between open, parked and idle.
#include "lineui/Pager.h"
#include "lineui/PagerButton.h"
#include "lineui/SearchController.h"
#include "lineui/SearchWindow.h"

#include "lineui/LineViewFixture.h"
#include "support/X11Peer.h"

#include <QAnimationDriver>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>

namespace quillane {
namespace {

using test::waitUntil;

// Animations of this thread step only when the test says, by as much as it says.
class SteppedAnimations : public QAnimationDriver {
public:
    // Takes over as the driver of this thread's animations until the destructor hands them back,
    // so an object of this class should live no longer than the test needs it.
    SteppedAnimations() { install(); }
    ~SteppedAnimations() override { uninstall(); }
    qint64 elapsed() const override { return now_; }
    // A new animation's timers start over two queued turns of the event loop.
    void step(qint64 msecs) {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // advance() makes the animations read elapsed(), so the time has to move first.
        now_ += msecs;
        advance();
    }

private:
    qint64 now_ = 0;
};

// Runs the shared search controller against a line of 12 cards: three with words to search for and
// nine fillers.
class SearchTest : public test::LineViewFixture {
protected:
    void SetUp() override {
        test::requireDisplay();
        hangText(QStringLiteral("apple pie"));
        hangText(QStringLiteral("banana bread"));
        hangText(QStringLiteral("apricot jam"));
        // Enough cards that the pager shows.
        for (int i = 0; i < 9; ++i)
            hangText(QStringLiteral("filler %1").arg(i));
        // The controller is shared by the whole process and outlives each test's line, so it has
        // to be pointed at the new one.
        search().model().setLine(&line());
        LineView& lineView = makeView(900);
        // Nothing else in this fixture joins the pager's search button to the controller.
        QObject::connect(lineView.pager(), &Pager::searchRequested, &search(), &SearchController::open);
        ASSERT_TRUE(waitUntil([&] { return lineView.isVisible() && lineView.pager()->isVisible(); }));
        // Here the view is a managed window, which the window manager focuses once it is
        // mapped; a panel activated before that would lose the keyboard to it. (The app's
        // line panel is unmanaged and never takes the keyboard.)
        ASSERT_TRUE(waitUntil([&] { return lineView.isActiveWindow(); }));
        // The controller needs the line's place on the screen to lay the panel over the pager's
        // field, so this comes before the line is reported as shown. Until it is reported, the
        // glass opens nothing.
        line().setPanelFrame(QRectF(lineView.geometry()));
        search().lineDidShow();
    }

    static SearchController& search() { return SearchController::shared(); }
    static SearchModel& model() { return search().model(); }

    // Presses the pager's magnifying glass.
    void pressGlass() {
        auto* glass = view->pager()->findChild<PagerButton*>(QStringLiteral("search"));
        ASSERT_NE(glass, nullptr);
        glass->click();
    }

    // Needed before any xdotool call: its keys go to whichever window has the keyboard, and they
    // would miss the field if sent too early.
    void openAndWaitForTheKeyboard() {
        pressGlass();
        ASSERT_TRUE(model().isOpen());
        ASSERT_TRUE(waitUntil([] {
            return search().window() && search().window()->isActiveWindow() && search().window()->field()->hasFocus();
        }));
    }

    // Returns when the tool has ended, which may be before Qt has handled the keys, so callers
    // wait for the effect instead of reading it at once.
    static void xdotool(const QStringList& arguments) { QProcess::execute(QStringLiteral("xdotool"), arguments); }

    test::X11Lock lock;
};

TEST_F(SearchTest, typed_keys_reach_the_field_over_the_pager_and_narrow_the_line) {
    openAndWaitForTheKeyboard();
    const QRectF field = view->pager()->searchFieldRect();
    ASSERT_FALSE(field.isNull()) << "the pager shows the search area while open";
    EXPECT_EQ(field.size(), QSizeF(186, 22));
    // The pager gives the field's place within the line view; adding the corner of the panel frame
    // turns it into a place on the screen.
    EXPECT_EQ(QRectF(search().window()->geometry()), field.translated(line().panelFrame().topLeft()))
        << "the panel lies over the area";
    EXPECT_NE(view->pager()->findChild<PagerButton*>(QStringLiteral("searchClose")), nullptr);
    EXPECT_TRUE(line().isSearching());

    // A zero rectangle from the pager leaves the panel where it is; a new one moves it.
    const QRect placed = search().window()->geometry();
    search().fieldDidMove(QRectF(), QRectF(0, 0, 10, 10));
    EXPECT_EQ(search().window()->geometry(), placed);
    search().fieldDidMove(field.translated(30, 0), line().panelFrame());
    EXPECT_EQ(search().window()->geometry(), placed.translated(30, 0));
    // Puts the panel back over its area before the typing starts.
    search().fieldDidMove(field, line().panelFrame());

    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("ap")});
    ASSERT_TRUE(waitUntil([] { return model().text() == QLatin1String("ap"); }));
    EXPECT_EQ(line().query(), QStringLiteral("ap"));
    // "ap" is found in "apple pie" and "apricot jam" only.
    EXPECT_EQ(line().matching().size(), 2);
    EXPECT_TRUE(waitUntil([] { return search().window()->hint()->isHidden(); }))
        << "the hint shows only while the field is empty";
}

TEST_F(SearchTest, the_hint_shows_whole_beside_the_empty_field_inside_the_panel) {
    openAndWaitForTheKeyboard();
    const SearchWindow* window = search().window();
    ASSERT_TRUE(waitUntil([&] { return window->size() == QSize(186, 22); }));
    const QLabel* hint = window->hint();
    const QLineEdit* field = window->field();
    ASSERT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral("esc to leave"));
    EXPECT_GE(hint->width(), hint->sizeHint().width()) << "the hint is not cut";
    EXPECT_TRUE(window->rect().contains(hint->geometry())) << "the hint lies inside the panel";
    // QRect's right() is the last pixel inside, x + width - 1, hence the added 1.
    EXPECT_EQ(hint->x(), field->geometry().right() + 1 + SearchWindow::hintGap) << "8 pt after the field";
    EXPECT_GE(field->width(), SearchWindow::fieldWidth - 4) << "the field keeps its width but for a few points";
    // Compares the free space left of the field with that right of the hint; one pixel of
    // difference is allowed for an odd remainder.
    EXPECT_NEAR(field->x(), window->width() - 1 - hint->geometry().right(), 1) << "the row is centred";

    xdotool({QStringLiteral("type"), QStringLiteral("a")});
    ASSERT_TRUE(waitUntil([] { return model().text() == QLatin1String("a"); }));
    EXPECT_TRUE(waitUntil([&] { return hint->isHidden(); }));
    EXPECT_EQ(field->width(), SearchWindow::fieldWidth) << "alone, the field has its whole width";
    EXPECT_EQ(field->x(), (window->width() - field->width()) / 2) << "alone, the field is centred";
}

// Until they are deleted, the old row's buttons would still draw in a grab of the line: the
// panel's backdrop, where no compositor shows what lies beneath.
TEST_F(SearchTest, the_buttons_the_open_search_replaces_draw_no_more_at_once) {
    pressGlass();
    ASSERT_TRUE(model().isOpen());
    ASSERT_NE(view->pager()->findChild<PagerButton*>(QStringLiteral("searchClose")), nullptr);
    // Nothing is settled here on purpose: the replaced glass may still be a child of the pager,
    // awaiting deletion, and must be hidden already.
    for (const PagerButton* glass : view->pager()->findChildren<PagerButton*>(QStringLiteral("search")))
        EXPECT_FALSE(glass->isVisible()) << "the glass left the row";
}

// Sets the text through the model, so no keyboard is needed, and moves the animation by hand, so
// that each stage can be measured without depending on real time.
TEST_F(SearchTest, the_hint_fades_out_and_the_field_slides_to_the_middle_as_the_first_letter_comes) {
    pressGlass();
    SearchWindow* window = search().window();
    ASSERT_TRUE(waitUntil([&] { return window->isVisible() && window->size() == QSize(186, 22); }));
    const QLabel* hint = window->hint();
    const QLineEdit* field = window->field();
    // The fade is read from the opacity of the hint's text colour.
    const auto alpha = [&] { return hint->palette().color(QPalette::WindowText).alpha(); };
    const int besideHint = field->x();
    const int whole = alpha();
    const int alone = (window->width() - SearchWindow::fieldWidth) / 2;
    // Makes sure there is a way to travel; otherwise the checks on the movement below would mean
    // nothing.
    ASSERT_GT(alone, besideHint);

    // Installed only now that the panel stands at its full size, and before the text changes, so
    // the whole fade runs on this clock.
    SteppedAnimations clock;
    model().setText(QStringLiteral("a"));
    EXPECT_TRUE(hint->isVisible()) << "the fade starts from the hint as it was";
    EXPECT_EQ(field->x(), besideHint);
    int lastAlpha = whole;
    int lastX = besideHint;
    // Stops one step short of the end: within the loop the hint must be neither gone nor at rest,
    // and the step after it finishes the fade.
    for (int elapsed = 30; elapsed < SearchWindow::hintFade.count(); elapsed += 30) {
        clock.step(30);
        SCOPED_TRACE(elapsed);
        ASSERT_TRUE(hint->isVisible());
        EXPECT_LT(alpha(), lastAlpha) << "the hint grows fainter";
        EXPECT_GT(alpha(), 0);
        EXPECT_GT(field->x(), lastX) << "the field moves towards the middle";
        EXPECT_LT(field->x(), alone);
        lastAlpha = alpha();
        lastX = field->x();
    }
    clock.step(30);
    EXPECT_TRUE(hint->isHidden());
    EXPECT_EQ(field->x(), alone);
    EXPECT_EQ(field->width(), SearchWindow::fieldWidth);

    model().setText(QString());
    // Part of the way back, so the hint is visible but not yet at full strength. The 90 ms that
    // follow bring the total to 150 and end the fade.
    clock.step(60);
    EXPECT_TRUE(hint->isVisible()) << "emptied, the hint comes back the same way";
    EXPECT_GT(alpha(), 0);
    EXPECT_LT(alpha(), whole);
    clock.step(90);
    EXPECT_EQ(alpha(), whole);
    EXPECT_EQ(field->x(), besideHint);
}

TEST_F(SearchTest, return_parks_the_search_and_the_line_coming_down_reopens_it_with_the_caret_at_the_end) {
    openAndWaitForTheKeyboard();
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("jam")});
    ASSERT_TRUE(waitUntil([] { return model().text() == QLatin1String("jam"); }));
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(waitUntil([] { return !model().isOpen(); }));
    EXPECT_EQ(line().query(), QStringLiteral("jam")) << "parked: the filter stays";
    // Parked means closed with its text kept: the line is still narrowed but no longer counts as
    // searching.
    EXPECT_FALSE(line().isSearching());
    EXPECT_FALSE(search().window()->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the tools row was rebuilt
    auto* glass = view->pager()->findChild<PagerButton*>(QStringLiteral("search"));
    ASSERT_NE(glass, nullptr);
    EXPECT_TRUE(glass->isLit()) << "the glass is clay while a search keeps its text";

    // Tells the controller that the line went up. The search stays parked with its text, which is
    // what makes lineDidShow open it again without a click.
    search().lineDidHide();
    pressGlass();
    EXPECT_FALSE(model().isOpen()) << "the glass does nothing while the line is up";
    search().lineDidShow();
    ASSERT_TRUE(waitUntil([] { return model().isOpen() && search().window()->field()->hasFocus(); }));
    QLineEdit* field = search().window()->field();
    EXPECT_EQ(field->text(), QStringLiteral("jam"));
    // The caret stands after the three letters and nothing is selected, so further typing extends
    // the word instead of replacing it.
    EXPECT_EQ(field->cursorPosition(), 3);
    EXPECT_FALSE(field->hasSelectedText());
}

TEST_F(SearchTest, losing_the_keyboard_parks_it_after_a_moment_unless_it_is_opened_again) {
    test::X11Peer peer;
    openAndWaitForTheKeyboard();
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("b")});
    ASSERT_TRUE(waitUntil([] { return model().text() == QLatin1String("b"); }));
    // The other program's new window takes the keyboard from the field, which starts the delayed
    // close.
    ASSERT_TRUE(peer.openWindow("searchpeer", "SearchPeer"));
    ASSERT_TRUE(waitUntil([] { return !model().isOpen(); })) << "closed after the keyboard left";
    EXPECT_EQ(line().query(), QStringLiteral("b"));

    // Reopened within the moment: the pending close sees a newer opening and leaves it.
    openAndWaitForTheKeyboard();
    ASSERT_TRUE(peer.activate());
    // Closing and opening at once makes a newer opening than the one the pending close was meant
    // for, without waiting for the keyboard to come back.
    model().setIsOpen(false);
    model().setIsOpen(true);
    // The condition never holds, so this simply lets events run until 200 ms after the pending
    // close was due.
    waitUntil([] { return false; }, SearchController::resignCloseMs + 200);
    EXPECT_TRUE(model().isOpen());
}

TEST_F(SearchTest, esc_closes_and_empties_an_open_search_and_passes_by_a_closed_one) {
    openAndWaitForTheKeyboard();
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("apple")});
    ASSERT_TRUE(waitUntil([] { return model().text() == QLatin1String("apple"); }));
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(waitUntil([] { return !model().isOpen(); }));
    EXPECT_EQ(model().text(), QString());
    EXPECT_EQ(line().query(), QString());
    // With the query empty, all cards are back: three named ones and nine fillers.
    EXPECT_EQ(line().matching().size(), 12);

    // Closed: Esc reaches the window it was meant for.
    QLineEdit other;
    other.show();
    ASSERT_TRUE(waitUntil([&] { return other.windowHandle() && other.isVisible(); }));
    // Notes that an Esc press arrived and returns false, so the event still goes on to the field.
    struct EscSeen : QObject {
        bool seen = false;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                seen = true;
            return false;
        }
    } seen;
    other.installEventFilter(&seen);
    // Sent to the window and not to the widget, so the key travels through Qt as a real one would
    // and passes whatever might catch it on the way.
    QTest::keyClick(other.windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(seen.seen);
}

// The text is set without typing, and the result is read right after the click: closing by the
// mark takes effect at once, with no wait for the keyboard to move.
TEST_F(SearchTest, the_close_mark_closes_and_empties_the_search) {
    openAndWaitForTheKeyboard();
    model().setText(QStringLiteral("ban"));
    auto* close = view->pager()->findChild<PagerButton*>(QStringLiteral("searchClose"));
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_FALSE(model().isOpen());
    EXPECT_EQ(line().query(), QString());
}

} // namespace
} // namespace quillane
