#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace quillane {

// The capture self-test's checks of the overlay's rules that need no surface: which windows
// may be picked, how a dragged selection keeps its ratio and bounds, how handles resize it and
// a drag moves it, and whether the overlay's plain keys can be grabbed.
class SelectionChecks {
public:
    static QString ownLine();
    static QString ratioLine();
    static QString frameLine();
    static QString keysLine();

    // Grabs a key (X keysym, no modifier) under an id, lets it go at once and answers the grab's
    // status: 0 when grabbed. Filled by the program; while it is empty every key reads as
    // refused with -1.
    static std::function<int(qint64 keysym, quint32 id)> tryKey;
};

} // namespace quillane
