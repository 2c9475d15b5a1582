#include "editor/EditorRenderer.h"

#include "editor/EditorDocument.h"
#include "editor/NumberedMark.h"
#include "editor/PictureSpace.h"

#include <QColorSpace>
#include <QPainter>

namespace quillane {

std::optional<QImage> EditorRenderer::flatten(const EditorDocument& document) {
    const QImage& source = document.source();
    if (source.width() <= 0 || source.height() <= 0)
        return std::nullopt;
    QImage flat(source.size(), QImage::Format_ARGB32_Premultiplied);
    if (flat.isNull())
        return std::nullopt;
    flat.setColorSpace(QColorSpace::SRgb);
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
    return flat;
}

} // namespace quillane
