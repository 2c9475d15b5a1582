/*
 * Connects the screen capture with the rest of the application through function hooks. install()
 * fills the controller's service table, whose hooks carry captures, texts and editor requests back
 * to the delegate. keepAboveTheLine() works the other way: the panel and the pointer tick get
 * callbacks that look up the shared controller's windows and state when called.
 */
#include "app/CaptureSupport.h"

#include "app/AppDelegate.h"
#include "app/HotKey.h"
#include "app/LinePanel.h"
#include "app/PointerTick.h"
#include "app/WindowPrivacy.h"
#include "capture/AnswerCheck.h"
#include "capture/CaptureController.h"
#include "capture/CaptureResults.h"
#include "capture/CaptureSurface.h"
#include "capture/CaptureTranslation.h"

#include <QDateTime>
#include <QPointer>
#include <QUrl>

namespace quillane {

void CaptureSupport::install(AppDelegate& app) {
    CaptureServices& services = CaptureController::services();
    // The hooks sit in a table that can outlast the delegate, so they hold a guarded pointer and
    // do nothing once it is gone.
    const QPointer<AppDelegate> self(&app);
    services.acceptCapture = [self](const QString& path, const std::optional<QString>& from) {
        if (self)
            self->acceptCapture(path, from);
    };
    services.hangText = [self](const QString& text) {
        if (self)
            self->hang(Payload::text(text, false), Origin(std::nullopt, QDateTime::currentDateTimeUtc()));
    };
    services.openInEditor = [self](const QString& path) {
        if (self && self->line().services().openInEditor)
            self->line().services().openInEditor(QUrl::fromLocalFile(path));
    };
    // The returned handle owns the key. On a nonzero status the key is destroyed and null comes
    // back, with the status already stored for the caller.
    services.holdKey = [](qint64 keysym, quint32 id, std::function<void()> action, int* status) {
        auto key = std::make_shared<HotKey>(keysym, 0, id, std::move(action));
        if (status)
            *status = key->registerStatus();
        return key->registerStatus() == 0 ? std::shared_ptr<void>(key) : nullptr;
    };
    services.windowsLeftOutOfCapture = [](bool excludingThisApp) {
        return WindowPrivacy::windowsLeftOutOfCapture(excludingThisApp);
    };
    // A function already in place is kept.
    if (!CaptureSurface::untranslated)
        CaptureSurface::untranslated = AnswerCheck::untranslated;
}

void CaptureSupport::begin() {
    CaptureController::shared().begin();
}

void CaptureSupport::keepAboveTheLine(LinePanel& panel, PointerTick& tick) {
    panel.keepBeneath([]() -> QWindow* {
        CaptureOverlayWindow* overlay = CaptureController::shared().window();
        return overlay ? overlay->windowHandle() : nullptr;
    });
    panel.keepBeneath([]() -> QWindow* {
        LongBarPanel* done = CaptureController::shared().doneBar();
        return done ? done->windowHandle() : nullptr;
    });
    // Starting counts too, so the answer is true before the overlay is up.
    tick.ownOverlayShows = [] {
        const CaptureController& capture = CaptureController::shared();
        return capture.isStarting() || capture.isUp();
    };
}

} // namespace quillane
