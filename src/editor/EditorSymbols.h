#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace quillane {

// The editor's small monochrome symbols, each an SVG of its own under resources/editor/symbols/
// (":/editor/symbols/<name>.svg", drawn on a 16 × 16 view box) drawn as a mask in the tint asked
// for, so they look alike on every desktop whatever its icon theme holds. Names as the toolbar
// uses them ("cursorarrow", "crop", "doc.on.doc", …; "Aa" for the text tool).
class EditorSymbols {
public:
    // Draws the symbol over the largest square centred in `box`, at the pixels the painter's
    // device gives that square. False for a name it does not know (nothing is drawn).
    static bool paint(QPainter& painter, const QString& name, const QRectF& box, const QColor& tint);
    static bool knows(const QString& name);
    // Every name it knows, sorted.
    static QStringList names();
};

} // namespace quillane
