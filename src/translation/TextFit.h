#pragma once

#include <QColor>
#include <QFont>
#include <QPaintDevice>
#include <QRectF>
#include <QString>

class QPainter;

namespace quillane {

// How a translation is fitted to the block it replaces: shrunk a little to stay on one line,
// or wrapped and grown into the clean rows below and then above the block. Sizes are in the
// picture's pixels (the picture is treated as 72 dpi, so a point is a pixel).
class TextFit {
public:
    struct Plan {
        QRectF box;       // what the paper covers
        double size = 0;  // font size
        bool single = false;
        double needed = 0; // one line: the text's height; wrapped: 0.2 × size + its height
    };

    // `device` is what the text will be drawn on (its resolution sizes the font).
    TextFit(const QPaintDevice* device, const QString& text);

    Plan plan(const QRectF& rect, int lineCount, int roomUp, int roomDown) const;
    void draw(QPainter& painter, const Plan& plan, const QColor& ink) const;

    // The application's font at `size`, medium weight.
    static QFont fontAt(double size);

private:
    double width(double size) const;
    double lineHeight(double size) const;
    // The height of the text wrapped in `width`, line leading included.
    double wrappedHeight(double size, double width) const;

    const QPaintDevice* device_;
    QString text_;
};

} // namespace quillane
