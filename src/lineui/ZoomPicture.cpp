/*
 * Draws a picture fitted into the room left above an optional strip for its code. show() takes
 * both, places the strip and asks for a repaint; resizing places the strip again. pictureRect()
 * works out the target afresh for each paint, while the smoothly scaled copy is kept between
 * paints.
 */
#include "lineui/ZoomPicture.h"

#include "lineui/CodeReading.h"
#include "lineui/ZoomCard.h"
#include "lineui/ZoomWindow.h"

#include <QPainter>
#include <QPainterPath>

namespace quillane {

ZoomPicture::ZoomPicture() : code_(new CodeReading) {
    setAttribute(Qt::WA_TranslucentBackground);
    code_->setParent(this);
    code_->hide();
    ZoomWindow::setMovesWindow(this, true);
}

void ZoomPicture::show(const QImage& picture, const std::optional<std::pair<QString, bool>>& code) {
    // Copies of one QImage share a cache key, so a refresh with the same picture keeps the scaled
    // copy.
    if (picture.cacheKey() != picture_.cacheKey()) {
        picture_ = picture;
        scaled_ = QImage();
    }
    if (code) {
        code_->show(code->first, code->second);
        code_->setVisible(true);
    } else {
        code_->setVisible(false);
    }
    placeStrip();
    update();
}

void ZoomPicture::placeStrip() {
    // isHidden() is false for a shown strip even before the window itself is visible, so the strip
    // is placed in time for the first paint.
    if (code_->isHidden())
        return;
    const int height = code_->heightForWidth(width());
    code_->setGeometry(0, this->height() - height, width(), height);
}

void ZoomPicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeStrip();
}

QRectF ZoomPicture::pictureRect() const {
    const qreal stripHeight = code_->isHidden() ? 0 : code_->height();
    const QRectF space(0, 0, width(), std::max<qreal>(0, height() - stripHeight));
    if (picture_.isNull() || space.isEmpty())
        return {};
    // Small pictures are enlarged too. In 640x440 with a strip of 40, a 1600x800 picture becomes
    // 640x320 at y 40.
    const QSizeF size = QSizeF(picture_.size()).scaled(space.size(), Qt::KeepAspectRatio);
    return QRectF(space.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void ZoomPicture::paintEvent(QPaintEvent*) {
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Its own corners, inside the card's larger ones where it fills the card.
    QPainterPath own;
    own.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), ZoomCard::cornerRadius, ZoomCard::cornerRadius);
    painter.setClipPath(own.intersected(card));
    // The scaled copy is kept: a paint at rest (the pointer poll, a tooltip) costs a blit.
    const QRectF target = pictureRect();
    const QSize pixels = (target.size() * devicePixelRatioF()).toSize();
    // The size is in device pixels, so a resize or a screen of another pixel ratio remakes the
    // copy.
    if (scaled_.size() != pixels)
        scaled_ = picture_.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(target, scaled_);
}

} // namespace quillane
