/*
 * Answers the same question for one point, in ignoresAt(), and as a whole area, in inputRegion(),
 * from the same rectangles and growths. ignoresAt() goes first, since it updates the pager state
 * that inputRegion() reads.
 */
#include "app/PassThrough.h"

namespace quillane {

namespace {

// A zero rectangle is a piece the view does not show.
bool shown(const QRectF& rect) { return !rect.isNull(); }

} // namespace

bool PassThrough::holds(const QRectF& rect, const QPointF& point) {
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() &&
           point.y() < rect.bottom();
}

QRectF PassThrough::grown(const QRectF& rect, qreal by) { return rect.adjusted(-by, -by, by, by); }

bool PassThrough::ignoresAt(const QPointF& point, const Rects& rects) {
    bool overCard = false;
    for (const QRectF& card : rects.cards)
        overCard = overCard || holds(grown(card, cardGrowth), point);
    const bool overSearch =
        rects.search && shown(*rects.search) && holds(grown(*rects.search, searchGrowth), point);
    const bool overMarks = shown(rects.marks) && holds(grown(rects.marks, markGrowth), point);
    const bool overPager = shown(rects.pager) && holds(grown(rects.pager, pagerGrowthNow()), point);
    // Set after the test above, which used the previous answer: with the pager's right edge at
    // 100, a pointer at 110 stays on it (up to 116) but does not get onto it (up to 103).
    pointerOnPill_ = overPager;
    if (overSearch)
        return true;
    return !overCard && !overMarks && !overPager;
}

QRegion PassThrough::inputRegion(const Rects& rects) const {
    QRegion region;
    for (const QRectF& card : rects.cards)
        region += grown(card, cardGrowth).toAlignedRect();
    if (shown(rects.marks))
        region += grown(rects.marks, markGrowth).toAlignedRect();
    if (shown(rects.pager))
        region += grown(rects.pager, pagerGrowthNow()).toAlignedRect();
    // Subtracted last, so that the field also cuts through cards beneath it, as its early return
    // does in ignoresAt().
    if (rects.search && shown(*rects.search))
        region -= grown(*rects.search, searchGrowth).toAlignedRect();
    return region;
}

} // namespace quillane
