#include "editor/EditorRenderer.h"

#include "editor/EditorDocument.h"
#include "editor/NumberedMark.h"
#include "editor/PictureSpace.h"

#include <QColorSpace>
#include <QPainter>

namespace quillane {

namespace {

// More than 8 bits a channel: 16-bit integers or floats.
bool deep(QImage::Format format) {
    switch (format) {
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_Grayscale16:
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<QImage> EditorRenderer::flatten(const EditorDocument& document) {
    const QImage& source = document.source();
    if (source.width() <= 0 || source.height() <= 0)
        return std::nullopt;
    // The picture keeps what it was read with: 16 bits a channel stay 16, its colour profile
    // (or the lack of one) stays, and a picture without alpha gains none.
    const bool sixteen = deep(source.format());
    QImage flat(source.size(), sixteen ? QImage::Format_RGBA64_Premultiplied : QImage::Format_ARGB32_Premultiplied);
    if (flat.isNull())
        return std::nullopt;
    if (source.colorSpace().isValid())
        flat.setColorSpace(source.colorSpace());
    flat.fill(Qt::transparent);
    QPainter painter(&flat);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, source);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setTransform(PictureSpace::toImage(source.height()));
    NumberedMark::renumber(document.marks());
    for (const MarkPtr& mark : document.marks())
        mark->draw(painter);
    painter.end();
    if (!source.hasAlphaChannel())
        return flat.convertToFormat(sixteen ? QImage::Format_RGBX64 : QImage::Format_RGB32);
    return flat;
}

} // namespace quillane
