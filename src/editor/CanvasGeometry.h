#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <optional>

namespace quillane {

// Where the canvas shows its picture: fitted into its bounds less a 24 pt margin (never
// enlarged), or at a zoom of its own, offset by the pan. View points are the widget's own
// (y down); picture space is pixels from the bottom-left corner (y up).
struct CanvasGeometry {
    QSizeF bounds;
    QSizeF picture;                // none while empty
    std::optional<double> zoom;    // view points per picture pixel; none fits
    QPointF pan;                   // the picture's centre from the inset area's centre

    static constexpr double margin = 24;
    static constexpr double minimumZoom = 0.05;
    static constexpr double maximumZoom = 8;

    QRectF insetArea() const;
    double fitScale() const;
    // Empty at the origin without a picture of at least a pixel or an inset area.
    QRectF imageRect() const;
    // View points per picture pixel; 1 without a picture.
    double scale() const;
    // A view point in picture pixels, held to the picture.
    QPointF imagePoint(QPointF view) const;
    // A picture rectangle in view points.
    QRectF viewRect(const QRectF& pictureRect) const;
    // Picture space onto the view, for painting marks.
    QTransform pictureToView() const;
    // The pan held so the picture cannot leave the inset area where it fits.
    QPointF clampedPan() const;
    // The next zoom on a grid of `step` percent, from the grid point at or below the current
    // one, at least 10 %.
    double steppedZoom(double direction, int step) const;
    static double boundedZoom(double zoom);
};

} // namespace quillane
