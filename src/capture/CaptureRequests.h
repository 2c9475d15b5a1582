#pragma once

#include "capture/CaptureTarget.h"
#include "capture/PickableWindow.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <functional>

namespace quillane {

// Every outcome of the capture overlay, installed by whoever runs it (the controller, or a
// harness's own recorders). An empty hook drops its outcome. Rectangles are y-up global points.
struct CaptureRequests {
    std::function<void(const PickableWindow&)> onPick;
    std::function<void(const QRectF&)> onFinish;
    std::function<void(const CaptureTarget&)> onEdit;
    std::function<void()> onCancel;
    std::function<void()> onAgain;
    std::function<void(const QImage&)> onFinishLong;
    std::function<void(const QRectF&)> onReadArea;
    std::function<void(const QString&)> onFinishText;
    std::function<void()> onEnterLongMode;
    std::function<void(const QString&)> onTranslate;
    std::function<void(const QString&)> onFinishTranslation;
    std::function<void(const QRectF&)> onReadInPlace;
    std::function<void(const QImage&)> onFinishInPlaceImage;
    std::function<void(const QString&)> onFinishColour;
};

} // namespace quillane
