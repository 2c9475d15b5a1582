#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>
#include <optional>

namespace quillane {

// Reads colours out of a picture and names them: the editor's eyedropper, its loupe and
// colour tags, and the screen capture's colour picker. Points are picture pixels counted
// from the bottom-left corner, y up.
class ColourSampler {
public:
    struct Neighbourhood {
        // (2·radius + 1)² pixels, RGBA premultiplied, rows from the top, the sampled pixel in
        // the centre; cells beyond the picture's edges are transparent.
        QImage patch;
        // The centre pixel, sRGB, alpha un-premultiplied.
        QColor centreColour;
    };

    // "#RRGGBB"; components at or below 0 give 00, above 1 count as 1; alpha is left out.
    static QString hex(const QColor& colour);

    // None for a negative radius or a point outside the picture. The pixel is the one whose
    // cell holds the point (coordinates floored), so x = width or y in (−1, 0) is outside.
    static std::optional<Neighbourhood> neighbourhood(const QImage& image, QPointF point, int radius);
};

} // namespace quillane
