#pragma once

#include <QObject>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace quillane {

class StatusMenu;

// The program's lasting presence on the desktop: a tray icon that tells whether the clipboard
// is watched, with the status menu. Without any tray the program runs on without it.
class StatusItem : public QObject {
    Q_OBJECT
public:
    StatusItem(StatusMenu& menu, QObject* parent = nullptr);
    ~StatusItem() override;

    void updateIcon(bool watching);
    QString toolTip() const;
    QString symbolName() const { return symbol_; }
    QMenu& menu() const { return *menu_; }

signals:
    // A button went down on the icon (the tray tells of the press, before the menu opens).
    void pressed();

private:
    StatusMenu& statusMenu_;
    std::unique_ptr<QMenu> menu_;
    QSystemTrayIcon* tray_ = nullptr;
    QString symbol_;
};

} // namespace quillane
