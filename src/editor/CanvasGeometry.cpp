/*
 * Converts between the widget's y-down points and the picture's y-up pixels. imageRect() is the
 * base: it applies the zoom or the fit and then the pan, and scale(), imagePoint(), viewRect() and
 * pictureToView() derive from it. Results are computed afresh from the fields, so there is nothing
 * to refresh after changing one.
 */
#include "editor/CanvasGeometry.h"

#include "editor/PictureSpace.h"

#include <algorithm>
#include <cmath>

namespace quillane {

QRectF CanvasGeometry::insetArea() const {
    return QRectF(QPointF(0, 0), bounds).adjusted(margin, margin, -margin, -margin);
}

double CanvasGeometry::fitScale() const {
    const QRectF area = insetArea();
    // Bounds of 1000 by 800 leave 952 by 752; a 1904 by 1000 picture then fits at min(1, 0.5,
    // 0.752) = 0.5.
    return std::min({1.0, area.width() / std::max(1.0, picture.width()), area.height() / std::max(1.0, picture.height())});
}

QRectF CanvasGeometry::imageRect() const {
    const QRectF area = insetArea();
    if (picture.width() < 1 || picture.height() < 1 || area.width() <= 0 || area.height() <= 0)
        return QRectF();
    const double s = zoom.value_or(fitScale());
    const QSizeF size(picture.width() * s, picture.height() * s);
    const QPointF centre = area.center() + pan;
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

double CanvasGeometry::scale() const {
    if (picture.width() < 1)
        return 1;
    return imageRect().width() / picture.width();
}

QPointF CanvasGeometry::imagePoint(QPointF view) const {
    if (picture.isEmpty())
        return {};
    const QRectF rect = imageRect();
    const double s = std::max(0.0001, scale());
    return {std::clamp((view.x() - rect.left()) / s, 0.0, picture.width()),
            std::clamp((rect.bottom() - view.y()) / s, 0.0, picture.height())};
}

QRectF CanvasGeometry::viewRect(const QRectF& pictureRect) const {
    const QRectF rect = imageRect();
    const double s = scale();
    // In y-up space top() is the lower edge, so the upper edge is top() + height(), which becomes
    // the view rectangle's top.
    return QRectF(rect.left() + s * pictureRect.left(), rect.bottom() - s * (pictureRect.top() + pictureRect.height()),
                  s * pictureRect.width(), s * pictureRect.height());
}

QTransform CanvasGeometry::pictureToView() const {
    return PictureSpace::toView(imageRect(), scale());
}

QPointF CanvasGeometry::clampedPan() const {
    if (picture.isEmpty())
        return {};
    const QRectF area = insetArea();
    const double s = zoom.value_or(fitScale());
    // Half the overhang is the furthest the centre may move: 1200 points shown in 952 allow 124
    // either way, and a picture that fits allows 0.
    const double excessX = std::max(0.0, (s * picture.width() - area.width()) / 2);
    const double excessY = std::max(0.0, (s * picture.height() - area.height()) / 2);
    return {std::clamp(pan.x(), -excessX, excessX), std::clamp(pan.y(), -excessY, excessY)};
}

double CanvasGeometry::steppedZoom(double direction, int step) const {
    const long percent = std::lround(scale() * 100);
    // Integer division drops to the grid: 137 % with a step of 25 sits at 125, so up gives 150 and
    // down 100. The step must not be 0.
    const long grid = percent / step * step;
    const long next = std::max(10L, direction > 0 ? grid + step : grid - step);
    return next / 100.0;
}

double CanvasGeometry::boundedZoom(double zoom) {
    // NaN would pass through std::clamp unchanged, as its comparisons are all false.
    if (std::isnan(zoom))
        return 1;
    return std::clamp(zoom, minimumZoom, maximumZoom);
}

} // namespace quillane
