#pragma once

#include "core/NoteCardLayout.h"
#include "core/Tolped.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

namespace quillane {

// The face of a note card: the note as small tinted paper with its rows, tick boxes,
// numbers and bullets, a scrolling viewport with chevrons, the recording strip and the
// footer.
class NoteCardFace {
public:
    // What the face shows besides the note itself.
    struct State {
        double scroll = 0;
        bool ringing = false;
        std::optional<QString> playingName;
        int playedBars = 0;
        std::optional<QString> reminderCaption;
        bool operator==(const State&) const = default;
    };

    static constexpr double topMargin = 26;
    static constexpr double bottomMargin = 10;
    static constexpr double paperInset = 4;
    static constexpr double doneOpacity = 0.55;

    // The note's text and marks: the primary colour on plain paper, a dark ink on any tint.
    static QColor ink(std::optional<NoteTint> tint, bool dark);
    // The paper under a tint.
    static QColor sheetUnder(std::optional<NoteTint> tint, bool dark);
    // The height left for the rows.
    static double viewportHeight(const Note& note, const NoteCardLayout::Arrangement& arrangement);
    // Every tick box is done (and there is at least one).
    static bool allDone(const Note& note);

    // `card` is the card's frame; the paper lies 4 pt inside it.
    static void paint(QPainter& painter, const Tolped& card, const QRectF& frame, bool dark, const State& state);

private:
    static void paintRows(QPainter& painter, const Note& note, const NoteCardLayout::Arrangement& arrangement,
                          const QRectF& viewport, double offset, bool dark);
    static void paintRow(QPainter& painter, const NoteCardLayout::Row& row, const NoteItem& item,
                         const QRectF& box, std::optional<NoteTint> tint, bool dark);
    static void paintBox(QPainter& painter, const QRectF& box, bool done, std::optional<NoteTint> tint, bool dark);
    static void paintChevron(QPainter& painter, QPointF centre, bool up, std::optional<NoteTint> tint, bool dark);
};

} // namespace quillane
