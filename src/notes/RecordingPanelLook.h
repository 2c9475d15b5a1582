#pragma once

#include <QList>
#include <QString>

namespace quillane {

// What the recording panel shows, worked out from the recorder, the draft's take and the
// panel's own three flags; the panel draws exactly this.
struct RecordingPanelLook {
    struct Situation {
        bool isRecording = false;
        bool isPaused = false;
        int elapsed = 0;
        QList<int> levels;
        bool hasTake = false;
        int takeSeconds = 0;
        QList<int> takeBars;
        bool confirmingRemoval = false;
        bool confirmingReplace = false;
        bool removed = false;
        // The draft's take plays, this many bars along.
        bool takePlays = false;
        int playedBars = 0;
    };

    enum class Record { microphone, square };
    enum class Pause { hidden, pause, play };
    enum class Wave { idleLine, bars };
    enum class Ink { live, livePaused, played, unplayed };

    Record record = Record::microphone;
    QString recordHelp;  // English key
    Pause pause = Pause::hidden;
    Wave wave = Wave::idleLine;
    QList<int> bars;
    QList<Ink> inks;
    QString clock;
    bool showWarning = false;
    bool showPlay = true;
    bool playEnabled = false;
    bool showRemove = true;
    bool removeEnabled = false;
    bool showConfirmation = false;
    bool confirmEnabled = true;
    bool showRemovedNote = false;

    static RecordingPanelLook of(const Situation& situation);

    // "%d:%02d" of whole minutes and seconds; no hour field.
    static QString clockText(int seconds);
    // A bar's height in points for a level: 2 pt up to level 10, 16 pt at 100.
    static double barHeight(int level);
};

} // namespace quillane
