/*
 * Brings style values into the range a picture of a given size can take, leaving colour, fill and
 * text traits as they are.
 */
#include "editor/ToolStyle.h"

#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

double held(double value, double low, double high) {
    if (std::isnan(value))
        return low;
    // std::clamp needs low ≤ high; a 1 × 1 picture would otherwise give block sizes 2 … 1.
    return std::clamp(value, low, std::max(low, high));
}

double largerSide(QSize picture) {
    // At least 1, even for an empty size.
    return std::max({picture.width(), picture.height(), 1});
}

} // namespace

double ToolStyle::boundedLength(double value, QSize picture) {
    return held(value, 0, 2 * largerSide(picture));
}

double ToolStyle::boundedBlock(double value, QSize picture) {
    return held(value, 2, largerSide(picture));
}

double ToolStyle::boundedOpacity(double value) {
    return held(value, 0, 1);
}

ToolStyle ToolStyle::bounded(QSize picture) const {
    ToolStyle style = *this;
    style.width = boundedLength(width, picture);
    style.fontSize = boundedLength(fontSize, picture);
    style.blockSize = boundedBlock(blockSize, picture);
    style.opacity = boundedOpacity(opacity);
    return style;
}

} // namespace quillane
