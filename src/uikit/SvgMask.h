#pragma once

#include <QColor>
#include <QImage>
#include <QString>

namespace quillane {

// A monochrome symbol drawn from an SVG as a mask (only where it covers counts, not its
// colours) and filled with one tint: how the line's symbols (`Symbol`) and the image editor's
// (`EditorSymbols`) are drawn.
class SvgMask {
public:
    // The SVG at `path` (a file or a ":/" resource) drawn over `pixels` × `pixels`; a null
    // image when there is no such file or it holds no SVG.
    static QImage render(const QString& path, int pixels);
    // What `mask` covers, filled with `tint` (its alpha times the mask's); a null mask stays null.
    static QImage tinted(QImage mask, const QColor& tint);
};

} // namespace quillane
