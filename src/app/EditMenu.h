#pragma once

#include <QString>

class QMenu;

namespace quillane {

// The hidden main menu whose Edit items (Cut, Copy, Paste, Select All with Ctrl+X, C, V, A)
// act on the text field that has the focus. Qt's text fields take these keys themselves;
// the menu is kept so that what it holds can be reported.
class EditMenu {
public:
    // The name of the text-field slot each item calls, kept on the item.
    static constexpr const char* actionProperty = "editAction";

    // Builds the menu and makes it the application's main menu (once; later calls rebuild).
    static void install();
    // The main menu, or none before install().
    static QMenu* mainMenu();

    // The menu probe's report: the activation policy, the main menu and its edit keys.
    static QString report();
};

} // namespace quillane
