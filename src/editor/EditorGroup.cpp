/*
 * Lays a row of given widgets out and paints the island behind them. The constructor and body()
 * add the same shadowRoom, for a floating surface only, so the controls stay inside the painted
 * shape; change one and the other must follow.
 */
#include "editor/EditorGroup.h"

#include "editor/EditorInk.h"
#include "platform/Appearance.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace quillane {

EditorGroup::EditorGroup(const QList<QWidget*>& views, int spacing, Surface surface, QWidget* parent)
    : QWidget(parent), surface_(surface), inner_(new QHBoxLayout(this)) {
    const int room = surface == Surface::floating ? shadowRoom : 0;
    inner_->setContentsMargins(12 + room, 5 + room, 12 + room, 5 + room);
    inner_->setSpacing(spacing);
    for (QWidget* view : views)
        inner_->addWidget(view, 0, Qt::AlignVCenter);
    setCursor(Qt::ArrowCursor);
    // The widget is a full rectangle, so without this its corners and shadow margin would not show
    // what lies behind.
    setAttribute(Qt::WA_TranslucentBackground);
}

QRect EditorGroup::body() const {
    const int room = surface_ == Surface::floating ? shadowRoom : 0;
    return rect().adjusted(room, room, -room, -room);
}

void EditorGroup::paintEvent(QPaintEvent*) {
    const bool dark = Appearance::isDark();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF island = QRectF(body());
    if (surface_ == Surface::tray) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(EditorInk::tray(dark));
        painter.drawRoundedRect(island, 10, 10);
        return;
    }
    // A soft shadow 3 pt down: rings of falling opacity around the body.
    painter.setBrush(Qt::NoBrush);
    for (int i = 1; i <= shadowRoom - 1; ++i) {
        // Falls from about 0.064 at i = 1 to 0.009 at i = 7.
        const double alpha = 0.22 * (1 - double(i) / shadowRoom) / 3;
        painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, float(alpha)), 1));
        painter.drawRoundedRect(island.translated(0, 3).adjusted(-i, -i, i, i), 12 + i, 12 + i);
    }
    painter.setBrush(EditorInk::floating(dark));
    painter.setPen(QPen(EditorInk::ring(dark), 1));
    // A pen 1 wide straddles its path, so the half-unit inset keeps the ring inside the body.
    painter.drawRoundedRect(island.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

} // namespace quillane
