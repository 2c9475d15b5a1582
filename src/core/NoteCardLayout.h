#pragma once

#include "core/Note.h"
#include "core/NoteItem.h"

#include <QList>
#include <QRectF>
#include <optional>

namespace quillane {

// The geometry of a note card, in the card's own coordinates (origin top-left, y down).
// The one place that decides it: card size, card views and the shell all ask here.
class NoteCardLayout {
public:
    struct Row {
        int index = 0;               // index of the line in the note
        QRectF rect;
        std::optional<QRectF> box;   // tick box, for tick-box rows only
        std::optional<int> number;   // position in a run of numbered rows, from 1
        bool bullet = false;
        int lines = 1;               // text lines shown, 1 to 3
        bool operator==(const Row&) const = default;
    };

    struct Arrangement {
        QList<Row> rows;
        QList<NoteItem> items;
        double height = 0;       // fullHeight kept between minHeight and maxHeight
        double fullHeight = 0;   // above height when the card scrolls
        // The note (all of it, beyond the rows too) has tick boxes and every one is done.
        bool allDone = false;
    };

    static constexpr double minHeight = 70;
    static constexpr double maxHeight = 236;
    // A card shows a note's first 500 lines (scrolled through, some 8,000 points of them) and
    // measures no more of a line than its three text lines can hold; the rest of a longer note
    // is read in the note editor. So a note of megabytes costs a card what a long one does.
    static constexpr qsizetype mostRows = 500;
    static constexpr qsizetype mostMeasuredCharacters = 1000;

    // The same note, arranged again, is the arrangement kept from before (a card is arranged
    // for its size, its face and its pointer alike).
    static Arrangement arrange(const Note& note);

private:
    static Arrangement arrangeAnew(const Note& note);
};

} // namespace quillane
