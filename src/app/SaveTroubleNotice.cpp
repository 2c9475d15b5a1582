/*
 * Shows a desktop notification when SaveTrouble signals that saving has begun to fail: the
 * constructor makes the connection, and tell() builds the texts and hands them over.
 */
#include "app/SaveTroubleNotice.h"

#include "core/Localization.h"
#include "core/SaveTrouble.h"
#include "platform/DesktopNotifications.h"

namespace quillane {

SaveTroubleNotice::SaveTroubleNotice(QObject* parent)
    : QObject(parent), notifications_(new DesktopNotifications(QDBusConnection::sessionBus(), this)) {
    connect(&SaveTrouble::shared(), &SaveTrouble::began, this, &SaveTroubleNotice::tell);
}

QString SaveTroubleNotice::title() { return Localization::localized("Quillane cannot save"); }

QString SaveTroubleNotice::body(const QString& why) {
    // The reason goes in after the lookup, so the text looked up stays the same whatever the
    // failure.
    return Localization::localized("The history and notes cannot be saved (%1). Quillane keeps trying; "
                                   "what is on the line stays there until it quits.")
        .arg(why);
}

QString SaveTroubleNotice::menuLine() {
    return Localization::localized("The history and notes cannot be saved");
}

void SaveTroubleNotice::tell(const QString& why) {
    // Without a session bus the notice is dropped, not kept for later.
    if (notifications_->isBusConnected())
        notifications_->notify(title(), body(why));
}

} // namespace quillane
