#pragma once

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QUuid>
#include <optional>

namespace quillane {

// Which parts of the line panel take clicks: the cards, the rope marks and the pager, each
// grown a little; everything else lets the click through to the window beneath. Once on the
// pager the pointer may stray further before the pager lets go. The open search field lets
// clicks through to the search window above it. All in the line view's coordinates.
class PassThrough {
public:
    static constexpr qreal cardGrowth = 4;
    static constexpr qreal markGrowth = 3;
    static constexpr qreal pagerGrowth = 3;
    static constexpr qreal pagerHoldGrowth = 16;
    static constexpr qreal searchGrowth = 2;

    struct Rects {
        const QHash<QUuid, QRectF>& cards;
        QRectF marks;
        QRectF pager;
        // The open search field; none while the search is closed.
        std::optional<QRectF> search;
    };

    // Whether a click at the point goes through; notes whether the point is on the pager.
    bool ignoresAt(const QPointF& point, const Rects& rects);
    // The area that takes clicks, with the pager grown as the last ignoresAt left it.
    QRegion inputRegion(const Rects& rects) const;
    bool pointerOnPill() const { return pointerOnPill_; }

    // Minimum edges in, maximum edges out.
    static bool holds(const QRectF& rect, const QPointF& point);
    static QRectF grown(const QRectF& rect, qreal by);

private:
    qreal pagerGrowthNow() const { return pointerOnPill_ ? pagerHoldGrowth : pagerGrowth; }

    bool pointerOnPill_ = false;
};

} // namespace quillane
