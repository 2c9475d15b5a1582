/*
 * Turns a snapshot of recorder, take and panel flags into what the panel shows. The rules keep no
 * state, and a running recording goes before a kept take in the bars, the clock and the record
 * button.
 */
#include "notes/RecordingPanelLook.h"

#include "core/Localization.h"
#include "notes/RecordingBars.h"

#include <algorithm>

namespace quillane {

QString RecordingPanelLook::clockText(int seconds) {
    // 3725 seconds read "62:05", as the minutes run on past 59.
    return QString::asprintf("%d:%02d", seconds / 60, seconds % 60);
}

double RecordingPanelLook::barHeight(int level) {
    const double v = std::clamp(level, 0, 100);
    // Level 55 gives 0.5 and a height of 9; a silent bar still shows its 2.
    const double x = std::clamp((v - 10) / 90, 0.0, 1.0);
    return 2 + 14 * x;
}

RecordingPanelLook RecordingPanelLook::of(const Situation& s) {
    RecordingPanelLook look;
    const bool open = s.isRecording;
    look.record = open ? Record::square : Record::microphone;
    look.recordHelp = open ? QStringLiteral("Stop") : s.hasTake ? QStringLiteral("Re-record") : QStringLiteral("Record");
    look.pause = !open ? Pause::hidden : s.isPaused ? Pause::play : Pause::pause;
    look.bars = open ? s.levels : s.hasTake ? s.takeBars : QList<int>(RecordingBars::count, 0);
    look.wave = open || s.hasTake ? Wave::bars : Wave::idleLine;
    // Adds one ink for each bar, so the lists stay equally long. With playedBars at 5, bars 0 to 4
    // are played.
    for (qsizetype i = 0; i < look.bars.size(); ++i) {
        if (open)
            look.inks.append(s.isPaused ? Ink::livePaused : Ink::live);
        else
            look.inks.append(s.hasTake && s.takePlays && i < s.playedBars ? Ink::played : Ink::unplayed);
    }
    if (open)
        look.clock = clockText(s.elapsed) + (s.isPaused ? QStringLiteral(" · ") + Localization::string(QStringLiteral("Paused"))
                                                         : QString());
    else
        look.clock = s.hasTake ? clockText(s.takeSeconds) : QStringLiteral("0:00");
    look.showWarning = s.confirmingReplace;
    look.showPlay = !s.confirmingReplace;
    look.playEnabled = s.hasTake && !open;
    look.showConfirmation = s.confirmingRemoval || s.confirmingReplace;
    look.showRemove = !look.showConfirmation;
    look.removeEnabled = s.hasTake && !open;
    // A removal cannot be confirmed during a recording; a replacement can always be confirmed.
    look.confirmEnabled = s.confirmingReplace || !open;
    look.showRemovedNote = s.removed && !s.hasTake;
    return look;
}

} // namespace quillane
