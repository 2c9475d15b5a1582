#pragma once

#include <QPointF>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMouseEvent;
class QWheelEvent;

namespace quillane {

class TolpedView;

// The pointer's presses on the cards of the line: which card takes a press and the drag and
// release that follow it, and how many presses in a row make the click (double and triple
// clicks). Points come in the view's coordinates; the line's slide is taken off them.
class CardPresses {
public:
    // How far the line has slid down at this moment.
    using SlideOffset = std::function<double()>;

    CardPresses(const std::vector<std::unique_ptr<TolpedView>>& cards, SlideOffset slideOffset);

    // False when no card lies under the press.
    bool press(QMouseEvent* event);
    void doubleClick(QMouseEvent* event);
    // True when a card took the press under way and follows the drag.
    bool drag(QMouseEvent* event);
    void release();
    // True when the card under the pointer scrolled.
    bool scroll(QWheelEvent* event);

private:
    // The top-most card whose pointer layer lies under the point.
    TolpedView* cardAt(QPointF point) const;
    TolpedView* grabbedCard() const;
    QPointF pointOnCard(const TolpedView& card, QPointF point) const;
    // 1 for a lone press, 2 for the second of a fast pair, and so on.
    int countClick(const QMouseEvent* event);

    const std::vector<std::unique_ptr<TolpedView>>& cards_;
    SlideOffset slideOffset_;
    std::optional<QUuid> grabbedID_; // the card that took the press under way
    int clickCount_ = 0;
    quint64 lastClickAt_ = 0;
    QPointF lastClickPoint_;
};

} // namespace quillane
