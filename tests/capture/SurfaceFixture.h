#pragma once

#include "capture/CaptureSurface.h"
#include "capture/LastCapture.h"
#include "platform/Defaults.h"
#include "platform/ScreenSpace.h"
#include "settings/TranslationTargets.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>
#include <memory>

namespace quillane::test {

// An overlay over the primary screen with an even grey backdrop, one pixel per point, no
// windows, the card presentation and no last capture unless a test stores one.
class SurfaceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Defaults::shared().remove(LastCapture::key);
        Defaults::shared().remove(CaptureSurface::PresentationSetting::key);
        screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        frame = ScreenSpace::frame(screen);
    }
    void TearDown() override { Defaults::shared().remove(LastCapture::key); }

    std::unique_ptr<CaptureSurface> makeSurface(const QColor& ground = QColor(128, 128, 128),
                                                const QList<PickableWindow>& windows = {}) {
        QImage backdrop(frame.size().toSize(), QImage::Format_ARGB32);
        backdrop.fill(ground);
        auto surface = std::make_unique<CaptureSurface>(backdrop, screen, windows);
        surface->setAppearance(false);
        return surface;
    }

    // The surface drawn into a picture of its size, one pixel per point.
    static QImage render(CaptureSurface& surface) {
        QImage image(surface.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        surface.render(&image);
        return image;
    }

    // A view point (y-up) as a pixel of the rendered picture.
    QPoint pixel(QPointF view) const {
        return QPoint(int(view.x()), int(frame.height() - view.y() - 1));
    }

    QScreen* screen = nullptr;
    QRectF frame;
};

} // namespace quillane::test
