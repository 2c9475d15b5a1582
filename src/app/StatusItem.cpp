#include "app/StatusItem.h"

#include "app/StatusIcon.h"
#include "app/StatusMenu.h"
#include "core/QuillaneLog.h"

#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>

namespace quillane {

StatusItem::StatusItem(StatusMenu& menu, QObject* parent)
    : QObject(parent), statusMenu_(menu), menu_(std::make_unique<QMenu>()) {
    connect(menu_.get(), &QMenu::aboutToShow, this, [this] { statusMenu_.rebuild(*menu_); });
    tray_ = new QSystemTrayIcon(this);
    tray_->setContextMenu(menu_.get());
    // A left click opens the same menu as a right click.
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context)
            emit pressed();
        if (reason == QSystemTrayIcon::Trigger)
            menu_->popup(QCursor::pos());
    });
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        QuillaneLog::write(QStringLiteral("No system tray: the status item waits for one"));
}

StatusItem::~StatusItem() {
    // The tray icon refers to the menu; it goes first.
    delete tray_;
}

void StatusItem::updateIcon(bool watching) {
    symbol_ = StatusIcon::symbolName(watching);
    tray_->setIcon(StatusIcon::make(watching));
    tray_->setToolTip(StatusIcon::description(watching));
    // Shown once it has its picture: a tray icon shown without one only draws a warning.
    if (!tray_->isVisible())
        tray_->show();
}

QString StatusItem::toolTip() const { return tray_->toolTip(); }

} // namespace quillane
