/*
 * Turns a painter's drawing calls into placed pictures, or into a refusal when a call cannot be
 * kept that way. Pixmaps are converted and sent through drawImage(), so the same checks decide for
 * both. State is read from the painter at each picture, so updateState() has nothing to store.
 */
#include "platform/PictureRecordingEngine.h"

#include "platform/PictureRecorder.h"

#include <QPainter>
#include <QPixmap>

namespace quillane {

// Claiming all features keeps QPainter from emulating transforms or opacity itself, which would
// change the calls that arrive here.
PictureRecordingEngine::PictureRecordingEngine(PictureRecorder& recorder)
    : QPaintEngine(AllFeatures), recorder_(recorder) {}

void PictureRecordingEngine::giveUp() {
    recorder_.refuse(painter() ? painter()->device() : nullptr);
}

void PictureRecordingEngine::drawImage(const QRectF& target, const QImage& image,
                                       const QRectF& source, Qt::ImageConversionFlags) {
    const QPainter* p = painter();
    const QPainter::CompositionMode mode = p->compositionMode();
    // Rounded outwards to whole pixels and cut to the image; the transform below still uses the
    // exact source.
    const QRect pixels = source.toAlignedRect() & image.rect();
    // An empty source has to be refused before its width and height are divided by.
    if (p->hasClipping() || pixels.isEmpty() || source.isEmpty() ||
        (mode != QPainter::CompositionMode_SourceOver &&
         mode != QPainter::CompositionMode_Source)) {
        giveUp();
        return;
    }
    // Applied left to right: a 10 by 10 source at (5, 5) drawn to 20 by 20 at (100, 50) sends
    // point (6, 5) to (102, 50).
    const QTransform toTarget =
        QTransform::fromTranslate(-source.x(), -source.y()) *
        QTransform::fromScale(target.width() / source.width(), target.height() / source.height()) *
        QTransform::fromTranslate(target.x(), target.y());
    PictureRecorder::Placed placed;
    placed.image = image;
    placed.source = pixels;
    placed.transform = toTarget * p->deviceTransform();
    placed.opacity = p->opacity();
    placed.smooth = p->testRenderHint(QPainter::SmoothPixmapTransform);
    placed.replaces = mode == QPainter::CompositionMode_Source;
    placed.painted = p->device();
    // Replacing is only laid on whole pixels: a turned picture would clear its corners. Nor is
    // a part of a picture turned: its edges would not be those of a rectangle of the device.
    const bool turned = placed.transform.type() > QTransform::TxScale;
    // Qt orders transform types by complexity, so a replacing picture may only be moved, and a
    // partial one moved or scaled.
    if ((placed.replaces && placed.transform.type() > QTransform::TxTranslate) ||
        (turned && pixels != image.rect())) {
        giveUp();
        return;
    }
    recorder_.place(std::move(placed));
}

void PictureRecordingEngine::drawPixmap(const QRectF& target, const QPixmap& pixmap,
                                        const QRectF& source) {
    drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
}

} // namespace quillane
