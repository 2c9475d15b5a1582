#include "lineui/LineViewFixture.h"
#include "core/Attic.h"
#include "lineui/Pager.h"
#include "lineui/PagerButton.h"
#include "lineui/PagerStep.h"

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
