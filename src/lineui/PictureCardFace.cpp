/*
 * Paints a card's thumbnail, centred and with rounded corners, under a faint border that is drawn
 * even when there is no thumbnail.
 */
#include "lineui/PictureCardFace.h"

#include "lineui/TolpedView.h"

#include <QPainter>
#include <QPainterPath>

namespace quillane {

void PictureCardFace::paint(QPainter& painter, const Tolped& card, const QRectF& outer, bool fileMissing) {
    const QSizeF size = TolpedView::photoSize(card);
    const QRectF photo(outer.center().x() - size.width() / 2, outer.center().y() - size.height() / 2,
                       size.width(), size.height());
    QPainterPath shape;
    shape.addRoundedRect(photo, 12, 12);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (card.thumb && !card.thumb->isNull()) {
        painter.save();
        // Intersecting keeps a clip the caller has set, and the opacity below multiplies the
        // caller's in the same way: 0.5 becomes 0.225 for a missing file.
        painter.setClipPath(shape, Qt::IntersectClip);
        painter.setOpacity(painter.opacity() * (fileMissing ? 0.45 : 1.0));
        painter.drawImage(photo, *card.thumb);
        painter.restore();
    }
    QPainterPath border;
    // A stroke lies half on each side of its path, so insetting by half of 0.5 keeps it within the
    // photo.
    border.addRoundedRect(photo.adjusted(0.25, 0.25, -0.25, -0.25), 11.75, 11.75);
    painter.strokePath(border, QPen(QColor(255, 255, 255, 46), 0.5));
    painter.restore();
}

} // namespace quillane
