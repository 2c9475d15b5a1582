#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace quillane {

// Every alert the editor shows goes through here, so a harness without a user can put a
// printer in place of the dialogs. File names are shown as plain text, never as markup.
class EditorAlerts {
public:
    enum class Closing { overwrite, discard, cancel };

    // A message with an informative line; the default shows a modal warning.
    static inline std::function<void(QWidget* window, const QString& message, const QString& informative)> present;
    // The closing question; the default asks with a modal alert.
    static inline std::function<Closing(QWidget* window)> askBeforeClosing;

    static void show(QWidget* window, const QString& message, const QString& informative = {});
    static Closing askToClose(QWidget* window);
};

} // namespace quillane
