/*
 * Routes mouse and wheel events to the card under the pointer and counts clicks. press() picks the
 * card, remembers its ID and passes on the click count; drag() and release() then go to that same
 * card, wherever the pointer has moved. The count from the press is kept and handed over again on
 * release, so both ends of a click agree.
 */
#include "lineui/CardPresses.h"

#include "lineui/TolpedView.h"

#include <QGuiApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWheelEvent>

namespace quillane {

// Keeps a reference to the caller's vector, so cards added or removed later are seen and the
// vector must outlive this object.
CardPresses::CardPresses(const std::vector<std::unique_ptr<TolpedView>>& cards,
                         SlideOffset slideOffset)
    : cards_(cards), slideOffset_(std::move(slideOffset)) {}

bool CardPresses::press(QMouseEvent* event) {
    int count = countClick(event);
    // The window system has already judged this press the second of a pair.
    if (event->type() == QEvent::MouseButtonDblClick && count < 2)
        count = clickCount_ = 2;
    TolpedView* card = cardAt(event->position());
    // An ID instead of a pointer, as the card may be gone before the release. A press on no card
    // clears the last grab.
    grabbedID_ = card ? std::optional(card->item().id) : std::nullopt;
    if (!card)
        return false;
    card->grab().mouseDown(pointOnCard(*card, event->position()), event->position(), count);
    event->accept();
    return true;
}

void CardPresses::doubleClick(QMouseEvent* event) {
    // The window system may report the second press of a pair both as a press and as a
    // double click; the one press is counted once.
    if (event->button() == Qt::LeftButton && event->timestamp() != lastClickAt_)
        press(event);
}

bool CardPresses::drag(QMouseEvent* event) {
    TolpedView* card = (event->buttons() & Qt::LeftButton) ? grabbedCard() : nullptr;
    if (!card)
        return false;
    card->grab().mouseDragged(pointOnCard(*card, event->position()), event->position());
    return true;
}

void CardPresses::release() {
    if (TolpedView* card = grabbedCard())
        card->grab().mouseUp(clickCount_);
    grabbedID_.reset();
}

bool CardPresses::scroll(QWheelEvent* event) {
    TolpedView* card = cardAt(event->position());
    // One notch of the wheel moves the rows by one line of text.
    const double delta = event->pixelDelta().isNull() ? event->angleDelta().y() / 120.0 * 16
                                                      : event->pixelDelta().y();
    // A full notch is 120 units and gives 16, half a notch gives 8; pixel deltas are used
    // unchanged.
    return card && card->grab().scrollWheel(delta);
}

TolpedView* CardPresses::cardAt(QPointF point) const {
    // Runs from the back because the last card lies on top. Falling cards are passed over, so a
    // card beneath one can take the press.
    for (auto card = cards_.rbegin(); card != cards_.rend(); ++card) {
        if (!(*card)->item().falling && (*card)->grab().covers(pointOnCard(**card, point)))
            return card->get();
    }
    return nullptr;
}

TolpedView* CardPresses::grabbedCard() const {
    if (!grabbedID_)
        return nullptr;
    for (const auto& card : cards_) {
        if (card->item().id == *grabbedID_)
            return card.get();
    }
    return nullptr;
}

QPointF CardPresses::pointOnCard(const TolpedView& card, QPointF point) const {
    // With a slide of 20 and a card at (100, 40), the point (150, 90) becomes (50, 30) on the
    // card.
    return point - QPointF(0, slideOffset_()) - card.cardRect().topLeft();
}

int CardPresses::countClick(const QMouseEvent* event) {
    const QStyleHints* hints = QGuiApplication::styleHints();
    // Each press is measured against the one before, not the first of the run. With a 400 ms
    // interval, presses at 0, 300 and 600 ms count 1, 2, 3, and one at 1100 ms starts again at 1.
    const bool quick = clickCount_ > 0 && event->timestamp() - lastClickAt_ <=
                                              quint64(hints->mouseDoubleClickInterval());
    const bool near =
        QLineF(lastClickPoint_, event->position()).length() <= hints->mouseDoubleClickDistance();
    clickCount_ = quick && near ? clickCount_ + 1 : 1;
    lastClickAt_ = event->timestamp();
    lastClickPoint_ = event->position();
    return clickCount_;
}

} // namespace quillane
