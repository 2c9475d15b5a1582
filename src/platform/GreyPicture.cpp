/*
 * Flattens a picture with an alpha channel onto white before converting it to 8-bit grey; one
 * without is converted directly.
 */
#include "platform/GreyPicture.h"

#include <QPainter>

namespace quillane {

QImage GreyPicture::of(const QImage& picture) {
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_Grayscale8);
    QImage paper(picture.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    // The temporary painter ends with this statement, so nothing is painting on the paper when it
    // is converted.
    QPainter(&paper).drawImage(0, 0, picture);
    return paper.convertToFormat(QImage::Format_Grayscale8);
}

} // namespace quillane
