#include "app/PointerTick.h"

#include <QCursor>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace quillane {

namespace {

QRectF grown(const QRectF& rect, qreal by) { return rect.adjusted(-by, -by, by, by); }

// Minimum edges in, maximum edges out.
bool holds(const QRectF& rect, const QPointF& point) {
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() &&
           point.y() < rect.bottom();
}

} // namespace

PointerTick::PointerTick(ShowHideStateMachine& showHide, Line& line, PanelControl& panel,
                         ShowHideClock& clock, QObject* parent)
    : QObject(parent), showHide_(showHide), line_(line), panel_(panel), clock_(clock) {}

void PointerTick::start() {
    if (timer_)
        return;
    timer_ = new QTimer(this);
    timer_->setInterval(intervalMs);
    connect(timer_, &QTimer::timeout, this, [this] { tick(QCursor::pos()); });
    timer_->start();
}

void PointerTick::tick(const QPoint& pointer) {
    if (onEveryTick)
        onEveryTick();
    if (showHide_.isRevealed())
        followPointerWhileDown(pointer);
}

bool PointerTick::isNear(const QPoint& pointer) const {
    const QRect frame = panel_.frame();
    QScreen* screen = panel_.placedScreen();
    const int top = screen ? screen->geometry().top() : frame.top();
    const QRect near(frame.left(), top, frame.width(), frame.bottom() + 1 + nearBelow - top);
    return near.contains(pointer);
}

bool PointerTick::isHeld() const {
    return showHide_.pinned() || showHide_.propped() || line_.draggingID().has_value() ||
           line_.pressedID().has_value();
}

void PointerTick::followPointerWhileDown(const QPoint& pointer) {
    updateMousePassThrough(pointer);
    const bool near = isNear(pointer);
    if (near && showHide_.pinned())
        showHide_.clearPinned();
    if (isHeld() || near || showHide_.isPeeking()) {
        awaySince_.reset();
        return;
    }
    const qint64 now = clock_.nowMs();
    if (!awaySince_)
        awaySince_ = now;
    if (now - *awaySince_ >= awayMs) {
        awaySince_.reset();
        showHide_.setRevealed(false);
    }
}

void PointerTick::updateMousePassThrough(const QPoint& pointer) {
    if (line_.draggingID())
        return;
    const QRect frame = panel_.frame();
    const QPointF local = pointer - frame.topLeft();

    const auto& cards = line_.hitRects();
    const bool overCard = std::any_of(cards.cbegin(), cards.cend(), [&](const QRectF& rect) {
        return holds(grown(rect, cardGrowth), local);
    });
    const std::optional<QRectF> search = openSearchField ? openSearchField() : std::nullopt;
    const bool overSearch = search && !search->isNull() && holds(grown(*search, searchGrowth), local);
    const bool overPlus = holds(grown(line_.plusRect(), plusGrowth), local);
    const QRectF pager = line_.pagerRect();
    const bool overPager =
        !pager.isNull() && holds(grown(pager, pointerOnPill_ ? pagerHoldGrowth : pagerGrowth), local);
    pointerOnPill_ = overPager;

    const bool ignores = overSearch || (!overCard && !overPlus && !overPager);
    if (panel_.ignoresMouseEvents() != ignores)
        panel_.setIgnoresMouseEvents(ignores);
    if (line_.panelFrame() != QRectF(frame))
        line_.setPanelFrame(frame);
}

int PointerTick::pagerRoom() const {
    const int width = panel_.frame().width();
    const int slot = line_.deck() == Line::Deck::notes ? notesSlot : clipboardSlot;
    return std::max(1, (width - sideRoom) / slot + 1);
}

} // namespace quillane
