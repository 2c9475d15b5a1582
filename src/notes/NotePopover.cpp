#include "notes/NotePopover.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace quillane {

NotePopover::NotePopover(QWidget* content, QWidget* parent) : QFrame(parent, Qt::Popup) {
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    // While the popover is up it has the keyboard, so the panel's own shortcut would not fire.
    new QShortcut(QKeySequence::Save, this, this, &NotePopover::savePressed);
}

void NotePopover::showUnder(QWidget* button) {
    anchor_ = button;
    adjustSize();
    const QPoint below = button->mapToGlobal(QPoint(button->width() / 2, button->height() + 4));
    QPoint at(below.x() - width() / 2, below.y());
    if (const QScreen* screen = QGuiApplication::screenAt(below)) {
        const QRect area = screen->availableGeometry();
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
        if (at.y() + height() > area.bottom())
            at.setY(button->mapToGlobal(QPoint(0, 0)).y() - height() - 4);
    }
    move(at);
    show();
}

void NotePopover::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        emit escapePressed();
        return;
    }
    QFrame::keyPressEvent(event);
}

void NotePopover::mousePressEvent(QMouseEvent* event) {
    if (rect().contains(event->position().toPoint())) {
        QFrame::mousePressEvent(event);
        return;
    }
    // Found before closing: the popover holds the pointer until then.
    QWidget* under = QApplication::widgetAt(event->globalPosition().toPoint());
    close();
    // The popover's own button closes it, as a second press on it would; whoever opened it
    // hears of the press.
    if (under && anchor_ && under == anchor_)
        emit anchorPressed();
    else if (under && anchor_ && under->window() == anchor_->window())
        passOn(under, *event);
}

void NotePopover::passOn(QWidget* target, const QMouseEvent& press) const {
    // A button acts on the press itself: the press never reached it, so its release cannot click it.
    if (auto* button = qobject_cast<QAbstractButton*>(target)) {
        if (press.button() == Qt::LeftButton)
            button->click();
        return;
    }
    const QPointF global = press.globalPosition();
    QMouseEvent replay(QEvent::MouseButtonPress, target->mapFromGlobal(global), global, press.button(),
                       press.buttons(), press.modifiers());
    QApplication::sendEvent(target, &replay);
}

void NotePopover::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    emit closed();
}

} // namespace quillane
