#pragma once

// Text drawn by the X server itself in one of its core bitmap fonts ("6x13", "9x15bold"), as an
// xterm draws it: XDrawString into a pixmap, read back with XGetImage.
#include <QColor>
#include <QImage>
#include <QString>

namespace quillane::test {

class CoreFontPrinter {
public:
    // The Latin-1 text in the font on `background`, `margin` pixels clear of the ink's cell on
    // every side; a null picture when there is no display or the server lacks the font.
    static QImage printed(const QString& text, const QString& font, QColor ink, QColor background,
                          int margin);
};

} // namespace quillane::test
