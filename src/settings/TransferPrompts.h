#pragma once

#include "intake/TransferActions.h"

class QWidget;

namespace quillane {

// The folder panel and the alert of the export and import commands.
class TransferPrompts {
public:
    // Prompts that open their windows over `parent`.
    static TransferActions::Prompts over(QWidget* parent);

    // One folder, new folders allowed; none on cancel.
    static std::optional<QString> chooseFolder(QWidget* parent);
    // An information alert: the title as its text, the text as informative text, one "OK".
    static void announce(QWidget* parent, const QString& title, const QString& text);
};

} // namespace quillane
