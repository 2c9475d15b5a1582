#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace quillane {

// The editor's small monochrome symbols, drawn as simple outlines in the tint asked for, so
// they look alike on every desktop whatever its icon theme holds. Names as the toolbar uses
// them ("cursorarrow", "crop", "doc.on.doc", …; "Aa" for the text tool).
class EditorSymbols {
public:
    // False for a name it does not know (nothing is drawn).
    static bool paint(QPainter& painter, const QString& name, const QRectF& box, const QColor& tint);
    static bool knows(const QString& name);
};

} // namespace quillane
