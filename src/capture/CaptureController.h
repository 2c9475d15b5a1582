#pragma once

#include "capture/CaptureOverlayWindow.h"
#include "capture/CaptureSession.h"
#include "capture/CaptureSurface.h"
#include "capture/LongBarPanel.h"
#include "capture/PickableWindow.h"
#include "platform/ScreenGrabError.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QScreen>
#include <QWidget>
#include <memory>
#include <optional>


namespace quillane {

// Runs one screen capture from the moment it is asked for to the moment the overlay goes
// away: refuses a second start, freezes the screen under the pointer, lists the windows a
// click can pick, shows the overlay, hands its requests to the flows (CaptureResults,
// CaptureTranslation, InPlaceTranslation), which see it as a CaptureSession, and undoes
// everything in close(). Main thread only. Rectangles are y-up global points.
class CaptureController : public CaptureSession {
    Q_OBJECT
public:
    static CaptureController& shared();

    // Starts a capture of `on` (none: the screen under the pointer), putting `restoring`
    // back as the selection once the overlay is up. Silent while starting or shown.
    void begin(const std::optional<QRectF>& restoring = std::nullopt,
               QScreen* on = nullptr) override;
    void close() override;
    void report(const QString& description) override;
    void report(const ScreenGrabError& error) override;

    // "<owner> window <id> at layer <layer>" of the frontmost window at a point.
    static QString topmost(QPointF global);

    bool isStarting() const { return starting_; }
    bool isUp() const { return window_ != nullptr; }
    CaptureSurface* surface() const override { return surface_; }
    CaptureOverlayWindow* window() const { return window_; }
    QScreen* screen() const override { return screen_; }
    const std::optional<QImage>& backdrop() const override { return backdrop_; }
    // Whether Escape is held as a system-wide key while the overlay is up.
    bool holdsEscape() const { return exitKey_ != nullptr; }
    LongBarPanel* doneBar() const { return doneBar_; }
    // The window made active again on close: the one in front when the capture began.
    quint32 previousWindow() const { return previousWindow_; }

    // The alert itself; tests put a recorder here instead of a modal box.
    static std::function<void(const QString& message, const QString& informative)>& alert();

private:
    CaptureController() = default;

    void grabAndPresent(QScreen* screen, const QList<PickableWindow>& windows);
    void present(const QImage& backdrop, const QList<PickableWindow>& windows, QScreen* screen);
    void wire(CaptureSurface* surface);
    void listenForEscape();
    void escape();
    void handOverInput();
    void holdLongKeys();
    void openAreaOntoTheScreen();
    void showDoneBar();
    static void logSettledDoneBar(const LongBarPanel& panel);
    static constexpr int doneBarSettleMs = 500;
    void hideDoneBar();
    void hideKeptOut();
    void showKeptOut();
    static QList<quint32> ownWindowIds();

    QPointer<CaptureOverlayWindow> window_;
    QPointer<CaptureSurface> surface_;
    QPointer<QScreen> screen_;
    std::optional<QImage> backdrop_;
    quint32 previousWindow_ = 0;
    bool starting_ = false;
    std::shared_ptr<void> exitKey_;
    QList<std::shared_ptr<void>> longKeys_;
    QPointer<LongBarPanel> doneBar_;
    std::optional<QRectF> pendingRestore_;
    QList<QPointer<QWidget>> keptOut_;
};

} // namespace quillane
