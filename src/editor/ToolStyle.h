#pragma once

#include <QColor>
#include <QSize>
#include <Qt>

namespace quillane {

// The style of a tool or of one mark. Lengths are picture pixels.
struct ToolStyle {
    QColor color;
    double width = 4;
    double opacity = 1;
    double fontSize = 16;
    double blockSize = 16;
    bool isFilled = false;
    bool isBold = false;
    bool isItalic = false;
    Qt::Alignment alignment = Qt::AlignLeft;

    friend bool operator==(const ToolStyle&, const ToolStyle&) = default;

    // Stored values are kept as they were stored, and bounded here where they are used, so
    // that no value can hang the editor or exhaust memory: lengths to 0 … twice the picture's
    // larger side, block sizes to 2 … that side, opacity to 0 … 1. Not-a-number gives the
    // lower bound.
    static double boundedLength(double value, QSize picture);
    static double boundedBlock(double value, QSize picture);
    static double boundedOpacity(double value);
    // This style with every value bounded for a picture of that size.
    ToolStyle bounded(QSize picture) const;
};

} // namespace quillane
