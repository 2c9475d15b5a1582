#pragma once

#include "core/TextBlock.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QStringList>
#include <functional>
#include <optional>

namespace quillane {

// A picture with translations painted over the words they replace: each block with a
// translation gets a paper in the colour behind its words and the translation in the colour
// of its letters, sized to the block and grown into clean rows above and below it when it
// needs more lines. Pure; any thread.
class TranslatedImage {
public:
    using Trace = std::function<void(const QString&)>;

    // A new picture of the same size (premultiplied RGBA); `base` itself with no blocks; none
    // when no picture can be made. Translation i belongs to block i; an empty or missing one
    // leaves its block as it is.
    static std::optional<QImage> render(const QImage& base, const QList<TextBlock>& blocks,
                                        const QStringList& translations, const Trace& trace = {});

    // A block's box (normalised, y up) as a rectangle of the picture's pixels, y down.
    static QRectF pixelRect(const QRectF& box, const QSize& size);
};

} // namespace quillane
