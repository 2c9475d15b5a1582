#include "uikit/ToolTipRest.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

namespace quillane {

ToolTipRest::ToolTipRest(QWidget* window) : QObject(window), window_(window) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &ToolTipRest::rested);
}

void ToolTipRest::pointerCameIn() {
    restingAt_ = QCursor::pos();
    timer_.start(window_->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, window_));
}

// A pointer that moved on was heard moving, and the toolkit rests for it from there.
void ToolTipRest::rested() {
    const QPoint global = QCursor::pos();
    if (!window_->isVisible() || global != restingAt_ || QToolTip::isVisible() ||
        QApplication::mouseButtons() != Qt::NoButton)
        return;
    const QPoint local = window_->mapFromGlobal(global);
    if (!window_->rect().contains(local))
        return;
    QWidget* under = window_->childAt(local);
    // As the toolkit does, from the widget under the pointer out to the first that has a tip.
    for (QWidget* widget = under ? under : window_; widget; widget = widget->parentWidget()) {
        QHelpEvent help(QEvent::ToolTip, widget->mapFromGlobal(global), global);
        if (QApplication::sendEvent(widget, &help) && help.isAccepted())
            return;
        if (widget->isWindow())
            return;
    }
}

} // namespace quillane
