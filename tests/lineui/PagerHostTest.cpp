#include "lineui/LineViewFixture.h"
#include "lineui/Pager.h"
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

} // namespace
