#include "app/ScreenshotInbox.h"

#include "intake/Inbox.h"
#include "intake/ScreenshotWatcher.h"
#include "platform/ScreenshotSettings.h"
#include "platform/SystemLog.h"

#include <QTimer>

namespace quillane {

ScreenshotInbox::ScreenshotInbox(Hooks hooks, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)) {
    Inbox::setOwnWriteListener([this](const QString& path) { ignore(path); });
}

ScreenshotInbox::~ScreenshotInbox() {
    Inbox::setOwnWriteListener({});
}

void ScreenshotInbox::resume() {
    if (!Inbox::screenshotInboxEnabled())
        return;
    redirect();
    startWatcher();
    startLocationCheck();
}

void ScreenshotInbox::set(bool on) {
    if (on == Inbox::screenshotInboxEnabled())
        return;
    if (!Inbox::setScreenshotInboxEnabled(on))
        return;
    if (on) {
        redirect();
        startWatcher();
        startLocationCheck();
    } else {
        stopLocationCheck();
        stopWatcher();
        // Puts the user's folder back only while the tool still points at ours: a folder the
        // user has chosen since is theirs to keep.
        Inbox::restore();
    }
}

void ScreenshotInbox::redirect() {
    redirected_ = Inbox::apply();
    if (!redirected_)
        qCWarning(lineLog, "The screenshot inbox stays on; the folder is pointed at it again at each check");
}

void ScreenshotInbox::checkLocation() {
    if (!Inbox::screenshotInboxEnabled())
        return;
    if (!redirected_) {
        redirected_ = Inbox::apply();
        return;
    }
    ScreenshotSettings::sync();
    if (!Inbox::isApplied())
        set(false);
}

void ScreenshotInbox::restoreOnExit() {
    if (Inbox::screenshotInboxEnabled())
        Inbox::restore();
}

void ScreenshotInbox::ignore(const QString& path) {
    if (watcher_)
        watcher_->ignore(path);
}

// A new watcher each time the inbox comes on: it starts with no knowledge of the folder, so
// what arrived while the inbox was off is never hung.
void ScreenshotInbox::startWatcher() {
    if (watcher_)
        return;
    watcher_ = new ScreenshotWatcher(Inbox::folder(), hooks_.onNew, hooks_.onChange, this);
    watcher_->start();
}

void ScreenshotInbox::stopWatcher() {
    if (!watcher_)
        return;
    watcher_->stop();
    // Later: switching off may come from within one of the watcher's own callbacks.
    watcher_->deleteLater();
    watcher_ = nullptr;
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
