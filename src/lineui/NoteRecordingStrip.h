#pragma once

#include "core/Note.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

namespace quillane {

// The voice-recording row at the bottom of a note card: the play button, the 20-bar wave
// that fills as the take plays, and the take's length. It only draws; the card's pointer
// layer finds presses on it by the same geometry.
class NoteRecordingStrip {
public:
    static constexpr double height = 28;
    static constexpr int maxBars = 20;
    static constexpr double waveLeft = 34;
    static constexpr double waveWidth = 130;

    NoteRecordingStrip(const Note::Recording& recording, const QColor& ink, std::optional<QString> playingName,
                       int playedBars);

    bool playing() const { return playing_; }
    int playedCount() const { return playing_ ? playedBars_ : 0; }
    int headIndex() const { return std::clamp(playedCount(), 0, maxBars - 1); }
    // The height of a resting bar for a level.
    static double barHeight(int level);
    // "%d:%02d" of the take's length.
    static QString lengthLabel(int seconds);

    // `strip` is the row's frame, as wide as the paper.
    void paint(QPainter& painter, const QRectF& strip, bool dark) const;

private:
    void paintButton(QPainter& painter, const QRectF& box, bool dark) const;
    void paintWave(QPainter& painter, const QRectF& wave) const;

    Note::Recording recording_;
    QColor ink_;
    bool playing_;
    int playedBars_;
};

} // namespace quillane
