#pragma once

#include "core/Note.h"
#include "core/Tolped.h"

#include <QList>
#include <QPointF>
#include <QUrl>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

namespace quillane {

// What the cards ask of the parts of the app built beside the line window: the note editor,
// the zoom preview, the player of voice recordings and the reminder wording. The app fills
// these hooks; an empty hook is a service that is not there.
struct CardServices {
    // Opens the note editor on the note card.
    std::function<void(const Tolped&)> editNote;
    // Shows or hides the card's zoom preview, opening below `anchor` (screen coordinates).
    std::function<void(const QUuid& id, QPointF anchor)> toggleZoom;

    // Starts the take from its start, or stops it when it already plays.
    std::function<void(const Note::Recording&)> toggleRecording;
    // Moves playback of the take to the bar a fraction 0 to 1 falls on, starting it first.
    std::function<void(const Note::Recording&, double fraction)> seekRecording;
    // The file name of the take that plays, and how many of its 20 bars it has passed.
    std::function<std::optional<QString>()> playingName;
    std::function<int()> playedBars;

    // "Next" and the coming reminder turn; nothing when the note has none.
    std::function<std::optional<QString>(const Note&)> reminderCaption;
    // The first of these files the app may not open (a card holding one is not dragged out).
    std::function<std::optional<QUrl>(const QList<QUrl>&)> firstBlocked;
};

} // namespace quillane
