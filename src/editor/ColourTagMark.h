#pragma once

#include "editor/EditorMark.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <optional>

namespace quillane {

// A sampled colour named on the picture: a ring on the pixel, a leader, and a dark pill
// holding a swatch and the hex text. Of its style only the width counts, as its size.
class ColourTagMark final : public EditorMark {
public:
    // `unit` defaults to one per thousand pixels of the picture's larger side, at least 1.
    ColourTagMark(QPointF anchor, const QColor& colour, QSizeF imageSize, const ToolStyle& style,
                  std::optional<double> unit = std::nullopt);

    QPointF anchor;
    QColor colour;
    QString hex;
    QPointF labelOrigin;
    double unit = 1;

    // unit × the width held to 0.5 … 2.5.
    double tagScale() const;
    QRectF pill() const;

    QRectF bounds() const override;
    void draw(QPainter& painter) const override;
    bool hitTest(QPointF point, double slack) const override;
    void translated(QPointF offset) override;
    MarkPtr clone() const override;

    // Reads the colour under the anchor again (held inside the picture); unchanged when the
    // picture gives nothing.
    void resample(const QImage& image);

private:
    ColourTagMark(const ColourTagMark&) = default;
};

} // namespace quillane
