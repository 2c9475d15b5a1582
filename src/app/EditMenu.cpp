/*
 * Builds a menu that is never shown here, with four editing items that call a slot by name on the
 * focused widget, and reports on what it holds. install() builds the structure that
 * editKeysPresent() later relies on: an empty first submenu, then the edit submenu. One static
 * guarded pointer ties install(), mainMenu() and report() together.
 */
#include "app/EditMenu.h"

#include "app/ActivationPolicy.h"

#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace quillane {

namespace {

// Guarded, so it reads as null if the menu is deleted elsewhere.
QPointer<QMenu>& installedMenu() {
    static QPointer<QMenu> menu;
    return menu;
}

struct EditItem {
    const char* title;
    const char* slot;
    Qt::Key key;
};

constexpr EditItem editItems[] = {
    {"Cut", "cut", Qt::Key_X},
    {"Copy", "copy", Qt::Key_C},
    {"Paste", "paste", Qt::Key_V},
    {"Select All", "selectAll", Qt::Key_A},
};

// The key an item answers to, as a lower-case letter ("" without a shortcut).
QString keyEquivalent(const QAction* action) {
    const QKeySequence shortcut = action->shortcut();
    if (shortcut.isEmpty())
        return {};
    // Takes the key alone and drops the modifiers: Ctrl+X gives "x", and so would Alt+X.
    return QKeySequence(shortcut[0].key()).toString().toLower();
}

QString line(bool pass, const char* passText, const char* failText) {
    return (pass ? QStringLiteral("PASS  ") : QStringLiteral("FAIL  ")) +
           QString::fromLatin1(pass ? passText : failText);
}

// Passes when x, c, v and a each belong to an item with a non-empty slot name. Titles, modifiers
// and further items are not looked at.
bool editKeysPresent(const QMenu* menu) {
    const QList<QAction*> items = menu->actions();
    if (items.size() < 2 || !items[1]->menu())
        return false;
    QHash<QString, bool> hasAction;
    for (const QAction* item : items[1]->menu()->actions())
        hasAction.insert(keyEquivalent(item), !item->property(EditMenu::actionProperty).toString().isEmpty());
    for (const char* key : {"x", "c", "v", "a"})
        if (!hasAction.value(QString::fromLatin1(key), false))
            return false;
    return true;
}

} // namespace

void EditMenu::install() {
    // Deleting the old menu also frees its submenus, which are its children; on the first call the
    // pointer is null and nothing happens.
    delete installedMenu().data();
    auto* menu = new QMenu();
    // The empty submenu fills index 0, so the edit submenu lands at index 1, where
    // editKeysPresent() looks for it.
    menu->addMenu(new QMenu(menu))->setText(QString());
    auto* edit = new QMenu(menu);
    for (const EditItem& item : editItems) {
        QAction* action = edit->addAction(QString::fromLatin1(item.title));
        action->setShortcut(QKeySequence(Qt::CTRL | item.key));
        action->setProperty(actionProperty, QString::fromLatin1(item.slot));
        // The focused widget is looked up when the item fires, so one menu serves whichever field
        // has the focus. Without a focused widget nothing happens.
        QObject::connect(action, &QAction::triggered, action, [slot = item.slot] {
            if (QWidget* focused = QApplication::focusWidget())
                QMetaObject::invokeMethod(focused, slot);
        });
    }
    menu->addMenu(edit)->setText(QString());
    installedMenu() = menu;
}

QMenu* EditMenu::mainMenu() { return installedMenu().data(); }

QString EditMenu::report() {
    const QMenu* menu = mainMenu();
    const QStringList lines{
        QStringLiteral("edit menu probe:"),
        line(ActivationPolicy::isAccessory(), "activation policy stays .accessory, no menu bar shown",
             "activation policy changed"),
        line(menu != nullptr, "main menu installed", "main menu missing"),
        line(menu && editKeysPresent(menu), "cut / copy / paste / select all key equivalents present",
             "edit key equivalents incomplete"),
    };
    return lines.join(QLatin1Char('\n'));
}

} // namespace quillane
