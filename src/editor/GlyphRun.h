#pragma once

#include <QFont>
#include <QPainterPath>
#include <QString>

namespace quillane {

// A line of text as glyph outlines at any size, with its tight bounds: badges and colour
// tags centre and fit their labels by what the glyphs cover, not by the font's line box.
class GlyphRun {
public:
    // `font`'s family and weight at `pixelSize`; the outlines run y down from the baseline.
    GlyphRun(const QString& text, QFont font, double pixelSize);

    const QPainterPath& path() const { return path_; }
    QRectF bounds() const { return path_.boundingRect(); }

private:
    QPainterPath path_;
};

} // namespace quillane
