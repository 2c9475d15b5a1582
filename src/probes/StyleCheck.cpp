/*
 * Draws a test surface in the light and then the dark look and judges the toolbar by the shares of
 * light and dark pixels in its capsule. styleLine() makes a fresh surface for each look, selects
 * an area in it, and passes the picture with the capsule's rectangle to lookItem(). A look that
 * draws nothing still adds an item, and the loop goes on to the next.
 */
#include "probes/StyleCheck.h"

#include "capture/CaptureSurface.h"
#include "probes/HarnessKit.h"
#include "probes/PixelReads.h"
#include "probes/SurfaceDriver.h"

#include <QGuiApplication>
#include <QStringList>

namespace quillane {

QString StyleCheck::lookItem(const QString& name, bool darkWanted, const QImage& picture,
                             const QRectF& capsule) {
    int samples = 0, light = 0, dark = 0;
    // The inset keeps samples off the capsule's edges. A 100×40 capsule gives 46 columns by 17
    // rows, so 782 points.
    for (double x = capsule.left() + 4; x < capsule.right() - 4; x += 2)
        for (double y = capsule.top() + 3; y < capsule.bottom() - 3; y += 2) {
            const std::optional<double> luminance = PixelReads::luminance(picture, QPointF(x, y));
            if (!luminance)
                continue;
            ++samples;
            // A luminance from 0.35 to 0.65 counts as a sample but as neither light nor dark, so
            // the two shares need not add up to 1.
            light += *luminance > 0.65;
            dark += *luminance < 0.35;
        }
    if (samples <= 200)
        return name + QStringLiteral(" WRONG (only %1 samples)").arg(samples);
    const double lightShare = double(light) / samples, darkShare = double(dark) / samples;
    // With 782 samples the dark look needs at least 470 dark ones for its body and 8 light ones
    // for its ink, so a capsule of one flat colour fails.
    const bool body = (darkWanted ? darkShare : lightShare) > 0.6;
    const bool ink = (darkWanted ? lightShare : darkShare) > 0.01;
    const QString item = name + QStringLiteral(" %1% light, %2% dark ")
                                    .arg(int(lightShare * 100))
                                    .arg(int(darkShare * 100));
    if (body && ink)
        return item + QStringLiteral("ok");
    return item + QStringLiteral("WRONG (surface %1, ink %2)")
                      .arg(HarnessKit::boolText(body), HarnessKit::boolText(ink));
}

QString StyleCheck::styleLine() {
    // These are the two cases in which testSurface() answers nullptr, so the loop can use its
    // surface without a check.
    if (!QGuiApplication::primaryScreen() || !SurfaceDriver::blankImage())
        return QStringLiteral("capture style: no screen");
    QStringList items;
    for (const bool dark : {false, true}) {
        const QString name = dark ? QStringLiteral("dark") : QStringLiteral("light");
        std::unique_ptr<CaptureSurface> surface = SurfaceDriver::testSurface();
        surface->setAppearance(dark);
        const QRectF screen = surface->screenFrame();
        surface->selectForTesting(QRectF(screen.center().x() - 100, screen.center().y() - 60, 200, 120));
        const auto bar = surface->shotBarOnScreen();
        const QImage picture = bar ? SurfaceDriver::picture(*surface) : QImage();
        if (picture.isNull()) {
            items.append(name + QStringLiteral(" WRONG (nothing was drawn)"));
            continue;
        }
        items.append(lookItem(name, dark, picture, surface->toView(bar->capsule)));
    }
    return QStringLiteral("capture style: ") + items.join(QStringLiteral(", "));
}

} // namespace quillane
