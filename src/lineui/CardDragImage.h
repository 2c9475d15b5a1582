#pragma once

#include "core/Tolped.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

namespace quillane {

// The picture a card's drag carries under the pointer: a picture card's thumbnail, a file
// card's pile of up to three icons with its headline, or a text card's first words.
class CardDragImage {
public:
    // The ghost at `scale` device pixels a point; its size in points is size() / scale.
    static QImage ghost(const Tolped& card, double scale);
    // Where an image of `image` points is shown in a view of `bounds`: fitted inside it,
    // enlarged or reduced, and centred; the whole view for an empty image.
    static QRectF frameFor(const QSizeF& image, const QSizeF& bounds);
    // Where icon i of n sits on the file image, from its top left, in points.
    static QPointF fileIconOrigin(int i, int n);

    static constexpr QSizeF textImageSize{120, 64};
    static constexpr QSizeF fileImageSize{104, 88};

private:
    static QImage textImage(const Payload& payload, double scale);
    static QImage fileImage(const Payload& payload, const QList<QUrl>& urls, double scale);
};

} // namespace quillane
