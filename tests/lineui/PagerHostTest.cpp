#include "CardPictures.h"
#include "core/Attic.h"
#include "lineui/Layout.h"
#include "lineui/LineViewFixture.h"
#include "lineui/Pager.h"
#include "lineui/PagerButton.h"
#include "lineui/PagerStep.h"
#include "support/X11Peer.h"

#include <QScreen>

using namespace quillane;
using namespace quillane::test;

namespace {

class PagerHostTest : public LineViewFixture {};

TEST_F(PagerHostTest, ThePagerSitsUnderTheCardsReportsItsFrameAndPages) {
    for (int i = 0; i < 12; ++i)
        hangText(QStringLiteral("card %1").arg(i));
    LineView& view = makeView(900);
    QCoreApplication::processEvents();
    ASSERT_TRUE(view.showsPager());
    Pager* pager = view.pager();
    ASSERT_NE(pager, nullptr);
    EXPECT_TRUE(pager->isVisible());
    const int fits = view.pageSize();
    EXPECT_EQ(pager->countText(), QStringLiteral("1–%1 / 12").arg(fits));
    const QPointF centre = QRectF(pager->geometry()).center();
    EXPECT_NEAR(centre.x(), view.pagerCentre().x(), 1.0);
    EXPECT_NEAR(centre.y(), view.pagerCentre().y() + view.slideOffset(), 1.0);
    EXPECT_EQ(line().pagerRect(), QRectF(pager->geometry()));

    PagerStep* forward = nullptr;
    for (PagerStep* step : pager->findChildren<PagerStep*>())
        if (step->direction() == PagerStep::Direction::forward)
            forward = step;
    ASSERT_NE(forward, nullptr);
    QTest::mouseClick(forward, Qt::LeftButton);
    EXPECT_EQ(line().panOffset(), 1);
    EXPECT_EQ(pager->countText(), QStringLiteral("2–%1 / 12").arg(fits + 1));
}

// The pager hangs below the deepest card of the deck: a note written longer takes it lower.
TEST_F(PagerHostTest, ThePagerFollowsTheDeepestCard) {
    line().setDeck(Line::Deck::notes);
    for (int i = 0; i < 12; ++i) {
        Note note;
        note.text = QStringLiteral("note %1").arg(i);
        line().hang(note);
    }
    LineView& view = makeView(900);
    QCoreApplication::processEvents();
    const double before = view.pagerCentre().y();
    Note longer = line().notes().first().payload.asNote()->note;
    longer.text = QStringLiteral("one\ntwo\nthree\nfour\nfive");
    ASSERT_TRUE(line().rewrite(line().notes().first().id, longer));
    EXPECT_GT(view.pagerCentre().y(), before);
    EXPECT_DOUBLE_EQ(view.pagerCentre().y(),
                     Layout::pagerCentre(view.width(), Layout::pillDepth(line())).y());
}

TEST_F(PagerHostTest, ThePagerHidesWhenEveryCardFits) {
    hangText(QStringLiteral("only"));
    LineView& view = makeView(900);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.showsPager());
    EXPECT_FALSE(view.pager()->isVisible());
}

// A filter chosen before a launch narrows the deck after it: the pager shows, with the
// control of that filter in its "on" look, so the hidden cards can be brought back.
TEST_F(PagerHostTest, AFilterStoredAtTheLastLaunchShowsItsControlLit) {
    struct Case {
        const char* name;
        std::function<void(Line&)> choose;
        const char* control;
    };
    const Case cases[] = {
        {"kind", [](Line& l) { l.setShowing(Line::Filter::colour); }, "pill-colour"},
        {"pinned only", [](Line& l) { l.setShowingPinned(true); }, "pinnedOnly"},
        {"dates", [](Line& l) { l.setDateRange(DateRange(QDateTime::currentDateTime(), QDateTime::currentDateTime())); },
         "clock"},
    };
    for (const Case& c : cases) {
        Attic().save({});
        line().hang(Payload::text(QStringLiteral("words")), Origin(std::nullopt), true);
        const QUuid old = line().hang(Payload::text(QStringLiteral("#ff8800")), Origin(std::nullopt), true);
        line().setPinned(old, true);
        line().hang(Payload::text(QStringLiteral("more words")), Origin(std::nullopt), true);
        c.choose(line());
        line_.reset();  // the next launch reads what the last one stored

        LineView& view = makeView(1600);
        QCoreApplication::processEvents();
        EXPECT_TRUE(line().narrows()) << c.name;
        EXPECT_TRUE(view.showsPager()) << c.name;
        auto* control = view.pager()->findChild<PagerButton*>(QString::fromLatin1(c.control));
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_TRUE(control->isVisibleTo(view.pager())) << c.name;
        EXPECT_TRUE(control->isLit()) << c.name;

        line().setShowing(Line::Filter::all);
        line().setShowingPinned(false);
        line().setDateRange(std::nullopt);
        this->view.reset();
        line_.reset();
    }
}

} // namespace

// While the line slides down, the pager is drawn where the line is, whoever draws the frame:
// what a frame showed is what Qt paints of that same moment.
TEST_F(PagerHostTest, WhileTheLineSlidesThePagerIsDrawnWhereTheLineIs) {
    requireDisplay();
    X11Lock lock;
    for (int i = 0; i < 12; ++i)
        hangText(QStringLiteral("card %1").arg(i));
    LineView& view = makeView(900, /*revealed=*/false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    settle();
    const QRect standing = view.pager()->geometry();

    line().setRevealed(true);
    pass(0.12);
    const double offset = view.slideOffset();
    ASSERT_LT(offset, -5) << "the line should still be on its way down";
    const auto onScreen = [&] {
        QImage shown =
            view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        shown.setDevicePixelRatio(1);
        return shown;
    };
    const QImage framed = onScreen();
    EXPECT_EQ(view.pager()->geometry(), standing)
        << "the frames moved the pager: Qt painted it twice";

    // Qt paints the same moment all over, the pager put where the line is first (and read
    // before the next frame comes).
    view.repaint();
    const QImage painted = onScreen();
    const QRect drawnAt = view.pager()->geometry();
    EXPECT_NEAR(QRectF(drawnAt).center().y(), view.pagerCentre().y() + offset, 1.0);
    const double ratio = view.devicePixelRatioF();
    const QRect around = QRectF(QPointF(drawnAt.topLeft()) * ratio, QSizeF(drawnAt.size()) * ratio)
                             .toAlignedRect()
                             .adjusted(0, -int(20 * ratio), 0, int(20 * ratio)) &
                         framed.rect();
    const auto [mean, largest] = colourDifference(framed.copy(around), painted.copy(around));
    EXPECT_LT(mean, 1.0) << "largest " << largest;

    settle();
    EXPECT_NEAR(QRectF(view.pager()->geometry()).center().y(), view.pagerCentre().y(), 1.0);
}

// Painting part of the line paints every card reaching into that part, wherever the slide has
// the line: a strip across the bottom of each card looks as it does in the whole picture.
TEST_F(PagerHostTest, PaintingAStripOfTheSlidingLinePaintsTheCardsReachingIntoIt) {
    for (int i = 0; i < 4; ++i)
        hangText(QStringLiteral("card %1").arg(i));
    LineView& view = makeView(900, /*revealed=*/false);
    settle();
    line().setRevealed(true);
    // Early in the slide, when only the cards' lower ends show, above where they rest.
    pass(0.095);
    ASSERT_LT(view.slideOffset(), -100);
    const auto rendered = [&](const QRegion& region) {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // render() lays the region's corner at the offset given: at its own place, here.
        view.render(&image, region.boundingRect().topLeft(), region, QWidget::RenderFlags());
        return image;
    };
    const QImage whole = rendered(QRegion(view.rect()));
    ASSERT_FALSE(line().hitRects().isEmpty());
    for (const QRectF& card : line().hitRects()) {
        const QRect strip =
            QRectF(card.left(), card.bottom() - 10, card.width(), 10).toAlignedRect() & view.rect();
        ASSERT_FALSE(strip.isEmpty()) << "the card should show at the bottom of the view";
        EXPECT_EQ(rendered(QRegion(strip)).copy(strip), whole.copy(strip));
    }
}
