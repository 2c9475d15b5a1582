/*
 * A small top-level window that mirrors the part of the overlay beneath it and turns mouse events
 * into three callbacks. The button rectangles are fixed at construction and kept in the panel's
 * own coordinates, so events can be tested against them directly. Painting copies from the surface
 * and stops once the surface is gone. Hover is only logged and reported here.
 */
#include "capture/LongBarPanel.h"

#include "capture/CaptureSurface.h"
#include "core/CallIfSet.h"
#include "core/QuillaneLog.h"
#include "platform/ScreenSpace.h"
#include "capture/WholeNumber.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace quillane {

namespace {

QString edges(const QRectF& r) {
    return wholeNumber(r.left()) + QStringLiteral("…") + wholeNumber(r.right()) + QStringLiteral("×") +
           wholeNumber(r.top()) + QStringLiteral("…") + wholeNumber(r.bottom());
}

} // namespace

// Moves both buttons from global to own coordinates by taking away the capsule's corner: with the
// capsule at (500, 40), a Done at (520, 46) becomes (20, 6).
LongBarPanel::LongBarPanel(CaptureSurface* surface, const QRectF& capsule, const QRectF& done,
                           const QRectF& close)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                           Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      surface_(surface), capsule_(capsule),
      pill_(done.translated(-capsule.topLeft())), close_(close.translated(-capsule.topLeft())) {
    setObjectName(QStringLiteral("LongBarPanel"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Without tracking, Qt sends move events only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setGeometry(capsule.toAlignedRect());
    // The capsule's status and note change with each frame while the pointer is elsewhere.
    if (surface)
        connect(surface, &CaptureSurface::redrawn, this, qOverload<>(&QWidget::update));
}

void LongBarPanel::paintEvent(QPaintEvent*) {
    if (!surface_)
        return;
    QPainter painter(this);
    // The capsule's place within the surface: at global (1500, 40) over a surface at (1440, 0) it
    // is (60, 40). Only that region, of the panel's size, is rendered to the panel's origin.
    const QPoint offset = (capsule_.topLeft() - QPointF(surface_->mapToGlobal(QPoint(0, 0)))).toPoint();
    surface_->render(&painter, QPoint(), QRegion(QRect(offset, size())), QWidget::DrawChildren);
}

// Logs on a change only, since moves arrive continuously.
void LongBarPanel::notePill(QPointF p) {
    const bool over = pill_.contains(p);
    if (over == onPill_)
        return;
    onPill_ = over;
    QuillaneLog::write(over ? QStringLiteral("Capture long: pointer on the pill")
                            : QStringLiteral("Capture long: pointer off the pill"));
}

void LongBarPanel::mouseMoveEvent(QMouseEvent* event) {
    notePill(event->position());
    callIfSet(onPointer, ScreenSpace::fromQt(event->globalPosition()));
    update();
}

void LongBarPanel::leaveEvent(QEvent*) {
    if (onPill_) {
        onPill_ = false;
        QuillaneLog::write(QStringLiteral("Capture long: pointer off the pill"));
    }
    // No position tells the listener that the pointer is on neither button.
    callIfSet(onPointer, std::nullopt);
    update();
}

void LongBarPanel::mousePressEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    QuillaneLog::write(QStringLiteral("Capture long: press at %1,%2, pill %3, ✕ %4")
                           .arg(wholeNumber(p.x()), wholeNumber(p.y()), edges(pill_), edges(close_)));
    // ✕ is tested first, so it wins wherever the two rectangles overlap. A press elsewhere on the
    // capsule is only logged.
    if (close_.contains(p)) {
        QuillaneLog::write(QStringLiteral("Capture long: ✕ pressed"));
        callIfSet(onClose);
    } else if (pill_.contains(p)) {
        callIfSet(onDone);
    }
}

} // namespace quillane
