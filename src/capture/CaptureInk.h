#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <optional>

class QPainter;

namespace quillane {

// The capture overlay's drawing kit: the neutral ink every card, chip and button derives from
// (near white on a dark desktop, near black on a light one), the card ground, clay, the four
// fonts, and tinted symbols kept once per symbol, size, weight and colour.
class CaptureInk {
public:
    // The neutral ink at an alpha.
    static QColor ink(bool dark, double alpha = 1);
    // The ground of cards and menus.
    static QColor cardGround(bool dark);
    static QColor onClay();
    static QColor clay();
    static QColor claySoft();

    // A font of `size` points (1 pt is one device-independent pixel) at a weight.
    static QFont font(double size, QFont::Weight weight);
    static QFont fixedDigitsFont(double size, QFont::Weight weight);
    static const QFont& lineFont();
    static const QFont& buttonFont();
    static const QFont& chipFont();
    static const QFont& hintFont();

    // The symbol tinted in `ink`, or none for a name without a symbol. Its size in points is
    // the image's size over its pixel ratio.
    static std::optional<QImage> glyph(const QString& name, double pointSize, const QColor& ink,
                                       QFont::Weight weight = QFont::Normal);
    // "name-13.0-400.0-0.960/0.960/0.960/1.000"
    static QString glyphKey(const QString& name, double pointSize, const QColor& ink,
                            QFont::Weight weight);
    static QString inkCacheKey(const QColor& ink);
    static int cachedGlyphs();
    // Draws a glyph at its own size centred on `centre` (widget points); nothing when the
    // symbol is unknown.
    static void drawGlyph(QPainter& painter, const QString& name, double pointSize,
                          const QColor& ink, QPointF centre, QFont::Weight weight = QFont::Normal);
};

} // namespace quillane
