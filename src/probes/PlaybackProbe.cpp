/*
 * Tests playback from two sides. One run takes a recording already on disk, seeks the shared
 * player to three fractions and compares the bars and seconds it reports with values worked out
 * from the file's length. The other sends made-up presses to a grab layer whose callbacks just
 * count and collect, so it tests where a press lands and not the player itself.
 */
#include "probes/PlaybackProbe.h"

#include "core/RecordingStore.h"
#include "lineui/GrabView.h"
#include "notes/NotePlayer.h"
#include "notes/PlaybackGain.h"
#include "platform/AudioFiles.h"
#include "probes/HarnessKit.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <cstdlib>

namespace quillane {

namespace {

using K = HarnessKit;

constexpr double windowHeight = 148;

// The first take in the recordings folder, in listing order. Only names of the app's own form
// count: any other file there is never opened.
std::optional<QString> firstTake() {
    const QStringList names = QDir(RecordingStore::folder()).entryList(QDir::Files, QDir::NoSort);
    for (const QString& name : names)
        if (name.endsWith(QStringLiteral(".m4a")) && RecordingStore::isTakeName(name))
            return name;
    return std::nullopt;
}

QString seekLine(const char* fraction, int bars, int elapsed) {
    return QStringLiteral("seek probe: f=%1 bars=%2 elapsed=%3").arg(QLatin1String(fraction)).arg(bars).arg(elapsed);
}

} // namespace

QPointF PlaybackProbe::cardPoint(QPointF window) {
    // With a reach of 4, window point (18, 46) becomes card point (14, 98): x loses the reach, y
    // is flipped within 148 and then loses it too.
    return {window.x() - GrabView::reach, windowHeight - window.y() - GrabView::reach};
}

QString PlaybackProbe::runSeek() {
    QStringList lines;
    const std::optional<QString> name = firstTake();
    if (!name)
        return QStringLiteral("seek probe: no recording on disk, skipped");
    // The 20 equal bars are made up so that the expected counts are known: half of them is 10 and
    // nine tenths is 18.
    const Note::Recording recording{*name, 0, QList<int>(20, 50)};
    const std::optional<QString> playable = PlaybackGain::preparedPath(recording);
    const std::optional<AudioStreamInfo> info = playable ? AudioFiles::probe(*playable) : std::nullopt;
    const double duration = info ? info->seconds : 0;
    lines.append(QStringLiteral("seek probe: file=") + *name + QStringLiteral(" playable=") +
                 QFileInfo(playable.value_or(QString())).fileName() + QStringLiteral(" duration=") +
                 K::fixed(duration, 2) + QStringLiteral("s"));
    // A path that could not be prepared or probed gives a duration of 0 and ends here; the negated
    // comparison turns away a NaN as well.
    if (!(duration > 0.5)) {
        lines.append(QStringLiteral("seek probe: WRONG playable file will not open"));
        return lines.join(QLatin1Char('\n'));
    }
    NotePlayer& player = NotePlayer::shared();
    // Bars and seconds are read right after each seek, before the next seek replaces them.
    player.seek(recording, 0);
    const int b0 = player.playedBars(), e0 = player.elapsed();
    player.seek(recording, 0.5);
    const int b5 = player.playedBars(), e5 = player.elapsed();
    player.seek(recording, 0.9);
    const int b9 = player.playedBars(), e9 = player.elapsed();
    player.stop();
    lines.append(seekLine("0.00", b0, e0));
    lines.append(seekLine("0.50", b5, e5));
    lines.append(seekLine("0.90", b9, e9));
    // Both are cut to whole seconds: a 7.5 s file gives 3 and 6, and the player may differ from
    // them by one second.
    const int half = int(0.5 * duration), most = int(0.9 * duration);
    const bool moved = b0 == 0 && b5 == 10 && b9 == 18 && std::abs(e5 - half) <= 1 && std::abs(e9 - most) <= 1;
    lines.append(moved ? QStringLiteral("seek probe: a press moves the voice ok")
                       : QStringLiteral("seek probe: WRONG press did not move the player"));
    return lines.join(QLatin1Char('\n'));
}

QString PlaybackProbe::runHit() {
    QList<double> fractions;
    int plays = 0;
    GrabView view;
    // With a reach of 4 this is a card of 210 × 140, the window less the reach on each side.
    view.cardSize = QSizeF(218 - 2 * GrabView::reach, windowHeight - 2 * GrabView::reach);
    view.hasRecording = true;
    view.paperHeight = 140;
    view.isRinging = [] { return false; };
    view.onSeekRecording = [&fractions](double fraction) { fractions.append(fraction); };
    view.onPlayRecording = [&plays] { ++plays; };
    // The press at 18 should be the one play. The expected fractions fit a wave 130 wide starting
    // at 38: (70.5 - 38) / 130 is 0.25, 103 gives 0.5 and 155 gives 0.9, while 204 lies past its
    // end and should read as nearly 1.
    for (const double x : {18.0, 70.5, 103.0, 155.0, 204.0}) {
        const QPointF window(x, windowHeight - 4 - 98);
        // The same press is given twice, as a card point and as a window point counted from the
        // top, here 102 down.
        view.mouseDown(cardPoint(window), QPointF(window.x(), windowHeight - window.y()), 1);
        view.mouseUp(1);
    }
    QStringList shown;
    for (double fraction : fractions)
        shown.append(K::fixed(fraction, 2));
    // The size is tested before any fraction is indexed, so a missed press gives WRONG and not a
    // read past the list's end.
    const bool reached = plays == 1 && fractions.size() == 4 && std::abs(fractions[0] - 0.25) < 0.02 &&
                         std::abs(fractions[1] - 0.5) < 0.02 && std::abs(fractions[2] - 0.9) < 0.02 &&
                         fractions[3] > 0.99;
    return QStringList{QStringLiteral("hit probe: capsule plays=%1 seeks=%2").arg(plays).arg(fractions.size()),
                       QStringLiteral("hit probe: fractions=") + shown.join(QLatin1Char(',')),
                       reached ? QStringLiteral("hit probe: a press on the wave reaches the player ok")
                               : QStringLiteral("hit probe: WRONG press did not reach the player")}
        .join(QLatin1Char('\n'));
}

} // namespace quillane
