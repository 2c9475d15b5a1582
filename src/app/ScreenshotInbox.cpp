#include "app/ScreenshotInbox.h"

#include "intake/Inbox.h"
#include "platform/ScreenshotSettings.h"

#include <QTimer>

namespace quillane {

ScreenshotInbox::ScreenshotInbox(QObject* parent) : QObject(parent) {}

void ScreenshotInbox::resume() {
    if (!Inbox::screenshotInboxEnabled())
        return;
    Inbox::apply();
    startLocationCheck();
}

void ScreenshotInbox::set(bool on) {
    if (on == Inbox::screenshotInboxEnabled())
        return;
    if (!Inbox::setScreenshotInboxEnabled(on))
        return;
    if (on) {
        Inbox::apply();
        startLocationCheck();
    } else {
        stopLocationCheck();
        // Puts the user's folder back only while the tool still points at ours: a folder the
        // user has chosen since is theirs to keep.
        Inbox::restore();
    }
}

void ScreenshotInbox::checkLocation() {
    if (!Inbox::screenshotInboxEnabled())
        return;
    ScreenshotSettings::sync();
    if (!Inbox::isApplied())
        set(false);
}

void ScreenshotInbox::restoreOnExit() {
    if (Inbox::screenshotInboxEnabled())
        Inbox::restore();
}

void ScreenshotInbox::startLocationCheck() {
    if (locationCheck_)
        return;
    locationCheck_ = new QTimer(this);
    locationCheck_->setInterval(locationCheckMs);
    connect(locationCheck_, &QTimer::timeout, this, &ScreenshotInbox::checkLocation);
    locationCheck_->start();
}

void ScreenshotInbox::stopLocationCheck() {
    delete locationCheck_;
    locationCheck_ = nullptr;
}

} // namespace quillane
