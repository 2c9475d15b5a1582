#pragma once

#include <QString>

namespace quillane {

// The capture self-test's check of the language chip and its menu of translation targets:
// what the menu offers and marks, where it stands, the chip's width, what opens and closes
// it, how T walks the targets, and how the chosen list is stored.
class LanguageMenuChecks {
public:
    static QString languagesLine();
};

} // namespace quillane
