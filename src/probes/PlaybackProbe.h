#pragma once

#include <QPointF>
#include <QString>

namespace quillane {

// Playback of a card's take: seeks on the note player ("seek probe: ") and presses on a card's
// recording strip reaching the player ("hit probe: ").
class PlaybackProbe {
public:
    static QString runSeek();
    static QString runHit();

    // A point of the probe's 218 × 148 window (origin bottom-left, y up) as a card point of
    // its pointer layer (origin top-left, y down, the layer reaching 4 pt past the card).
    static QPointF cardPoint(QPointF window);
};

} // namespace quillane
