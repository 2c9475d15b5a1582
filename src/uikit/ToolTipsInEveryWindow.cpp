/*
 * Filters the application's events to set an attribute on top-level widgets as they are shown.
 */
#include "uikit/ToolTipsInEveryWindow.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace quillane {

void ToolTipsInEveryWindow::install() {
    auto* app = QCoreApplication::instance();
    // A filter already among the application's children makes a second call do nothing.
    if (!app || app->findChild<ToolTipsInEveryWindow*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new ToolTipsInEveryWindow(app));
}

bool ToolTipsInEveryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow())
            widget->setAttribute(Qt::WA_AlwaysShowToolTips);
    }
    // False lets the event go on to its receiver.
    return false;
}

} // namespace quillane
