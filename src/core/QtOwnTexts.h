#pragma once

#include <QString>

namespace quillane {

// The texts Qt draws itself (a text field's Cut, Copy and Paste menu, the buttons of its
// dialogs) in the program's language, from the tables Qt's translations package installs.
class QtOwnTexts {
public:
    // Installs the table of the language in use now, and again at every change of language.
    static void follow();

    // The name of Qt's table for the language in use ("qtbase_zh_CN"); empty for English,
    // which Qt speaks without one.
    static QString tableName();
};

} // namespace quillane
