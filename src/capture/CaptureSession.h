#pragma once

#include "capture/CaptureServices.h"
#include "platform/ScreenGrabError.h"

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QString>
#include <optional>

class QScreen;

namespace quillane {

class CaptureSurface;

// The capture that is up, as the flows that turn its overlay's outcomes into results
// (CaptureResults, CaptureTranslation, InPlaceTranslation) see it: the frozen screen and its
// picture, the overlay, starting again, closing and failing with an alert. CaptureController is
// the one implementation; the flows are handed it as this and never include the controller. A
// QObject, so that what a flow leaves for a later turn ends with it. Main thread only.
// Rectangles are y-up global points.
class CaptureSession : public QObject {
    Q_OBJECT
public:
    // Filled by the application at start-up.
    static CaptureServices& services();
    static QScreen* screenUnderPointer();
    // The first screen whose frame holds the rectangle's centre, else the pointer's.
    static QScreen* screenFor(const QRectF& rect);

    // The frozen screen and its picture; none before a capture is up or after it closed.
    virtual QScreen* screen() const = 0;
    virtual const std::optional<QImage>& backdrop() const = 0;
    virtual CaptureSurface* surface() const = 0;
    // Starts a capture of `on` (none: the screen under the pointer), putting `restoring`
    // back as the selection once the overlay is up. Silent while starting or shown.
    virtual void begin(const std::optional<QRectF>& restoring, QScreen* on) = 0;
    // Ends the capture and puts back what it changed; harmless when nothing is up.
    virtual void close() = 0;
    // "Capture failed: …" and the alert "The screen could not be captured".
    virtual void report(const QString& description) = 0;
    virtual void report(const ScreenGrabError& error) = 0;

protected:
    CaptureSession() = default;
};

} // namespace quillane
