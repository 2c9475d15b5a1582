#pragma once

#include <QObject>

namespace quillane {

class DesktopNotifications;

// Tells the user, once a start, through a desktop notification, that the history and notes
// cannot be saved and why (SaveTrouble); the status menu says so too while it lasts.
class SaveTroubleNotice : public QObject {
    Q_OBJECT
public:
    explicit SaveTroubleNotice(QObject* parent = nullptr);

    static QString title();
    static QString body(const QString& why);
    // The status menu's line.
    static QString menuLine();

private:
    void tell(const QString& why);

    DesktopNotifications* notifications_ = nullptr;
};

} // namespace quillane
