#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace quillane {

// The small monochrome symbols of the line (badges, rope marks, the pin, the "Copied"
// flash): the icon theme's symbolic icon where one fits, else our own drawing, always
// tinted to the colour asked for.
class Symbol {
public:
    // Every name the views may draw (see names()).
    static void paint(QPainter& painter, const QString& name, const QRectF& box, const QColor& tint);

    // The symbol's shape (alpha only) at a pixel size; a null image for an unknown name.
    static QImage mask(const QString& name, int pixels);
    // The mask filled with the tint.
    static QImage tinted(const QString& name, int pixels, const QColor& tint);

    // The names this class draws: each has its own SVG under resources/icons/.
    static QStringList names();
    static QString themeName(const QString& name);
    static QString resourcePath(const QString& name);
};

} // namespace quillane
