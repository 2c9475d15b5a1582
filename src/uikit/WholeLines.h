#pragma once

class QMessageBox;

namespace quillane {

// A message box narrows its informative text to a width of its own choosing, so that a short
// line of figures such as "Notes 0 · Cards 2 · Pictures 0 · Recordings 0" breaks over three
// lines. This widens the text to its longest line, up to a width that still reads as an alert.
class WholeLines {
public:
    static constexpr int widest = 560;
    static void keep(QMessageBox& alert);
};

} // namespace quillane
