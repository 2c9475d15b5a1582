/*
 * Wraps a content widget in a frameless window fixed to that widget's size and turns Escape and
 * activation into two callbacks. Both start out as empty functions, so they can be called before
 * an owner sets them.
 */
#include "notes/NoteWindow.h"

#include "platform/Compositor.h"
#include "platform/DesktopWindows.h"

#include <QKeyEvent>
#include <QPainterPath>
#include <QRegion>
#include <QTimer>
#include <QVBoxLayout>

namespace quillane {

NoteWindow::NoteWindow(QWidget* content)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("NoteWindow"));
    setWindowTitle(QStringLiteral("Quillane note"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    setFixedSize(content->size());
    if (Compositor::isRunning()) {
        setAttribute(Qt::WA_TranslucentBackground);
    } else {
        // No compositor: the material colour shows opaque, cut to the panel's rounded shape.
        QPainterPath shape;
        // Cut from rect(), so the fixed size has to be set before this.
        shape.addRoundedRect(QRectF(rect()), 16, 16);
        setMask(QRegion(shape.toFillPolygon().toPolygon()));
    }
}

void NoteWindow::present() {
    show();
    raise();
    activateWindow();
    // The native window handle exists only once show() has run.
    DesktopWindows::keepOnEveryDesktop(windowHandle());
}

void NoteWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        onEscape();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool NoteWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // Reported one event loop turn later and only if the window is still active, so a brief
    // activation does not count as focus.
    if (event->type() == QEvent::WindowActivate)
        QTimer::singleShot(0, this, [this] {
            if (isActiveWindow())
                onFocus();
        });
    return handled;
}

} // namespace quillane
