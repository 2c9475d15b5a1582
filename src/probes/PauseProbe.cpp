/*
 * Pauses and resumes live recordings at two levels and answers a text report of what was measured,
 * with no pass or fail of its own. The raw run needs microphone permission and makes up to two
 * scratch takes on the bare recorder, removing each finished file once it has been described. The
 * other run takes the shared note recorder through start, pause, resume and stop, and compares
 * what it held at the pause with what it shows later. Both wait in place between steps, so the
 * report's lines stand in the order in which things happened.
 */
#include "probes/PauseProbe.h"

#include "core/RecordingStore.h"
#include "notes/MicrophonePermission.h"
#include "notes/NoteRecorder.h"
#include "probes/HarnessKit.h"
#include "probes/RawRecorder.h"
#include "probes/RecordingProbe.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <QUuid>

namespace quillane {

namespace {

using K = HarnessKit;

// Scratch takes in the temporary folder: a run leaves the recordings folder as it found it.
QString newTakePath() {
    // A fresh UUID for each call keeps the takes of one run, and of runs side by side, in separate
    // files.
    return QDir::tempPath() + QStringLiteral("/quillane-pause-probe-") +
           QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".m4a");
}

QString joined(const QStringList& lines) { return lines.join(QLatin1Char('\n')); }

// The first take: record, pause 1.2 s, resume, record on with the meter ticking.
bool firstTake(QStringList& lines) {
    QString error;
    const QString path = newTakePath();
    RawRecorder recorder;
    if (!recorder.create(path, &error)) {
        // A failed create may have left a file behind; removing a path that does not exist does no
        // harm.
        QFile::remove(path);
        lines.append(QStringLiteral("  ") + error);
        return false;
    }
    if (!recorder.record()) {
        recorder.stop();
        QFile::remove(path);
        lines.append(QStringLiteral("pause probe: record() returned false"));
        return false;
    }
    K::spin(0.8);
    // The meter is refreshed just before peakPower is read, here and at each later reading, so the
    // level belongs to that moment.
    recorder.updateMeters();
    lines.append(QStringLiteral("  one: before pause t=") + K::fixed(recorder.currentTime(), 2) + QStringLiteral(" db=") +
                 K::fixed(recorder.peakPower(), 1));
    recorder.pause();
    // Taken after the pause, so "moved" is the clock's drift over the wait alone: 0.00 if it
    // stands still, about 1.20 if it ran on.
    const double t0 = recorder.currentTime();
    K::spin(1.2);
    recorder.updateMeters();
    lines.append(QStringLiteral("  one: paused 1.20s, t=") + K::fixed(recorder.currentTime(), 2) + QStringLiteral(" moved=") +
                 K::fixed(recorder.currentTime() - t0, 2) + QStringLiteral(" db=") + K::fixed(recorder.peakPower(), 1));
    // Calling record() again on the same recorder resumes the take; its answer is reported but
    // does not end the run.
    lines.append(QStringLiteral("  one: resume returned ") + K::boolText(recorder.record()));
    QStringList dbs;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        recorder.updateMeters();
        if (dbs.size() < 8)
            dbs.append(K::fixed(recorder.peakPower(), 1));
    });
    // A tick each 100 ms over the 0.8 s wait gives about eight readings, which is also the most
    // the list takes.
    tick.start(100);
    K::spin(0.8);
    // The timer ends before the recorder does, so no tick reads the meter of a stopped take.
    tick.stop();
    lines.append(QStringLiteral("  one: after resume t=") + K::fixed(recorder.currentTime(), 2) + QStringLiteral(" db=") +
                 dbs.join(QLatin1Char(',')));
    // The take is stopped before its file is described, and the file is removed only after that.
    recorder.stop();
    lines.append(QStringLiteral("  one: file ") + RecordingProbe::describe(path));
    QFile::remove(path);
    return true;
}

// The second take: stopped while paused.
void secondTake(QStringList& lines) {
    QString error;
    const QString path = newTakePath();
    RawRecorder recorder;
    if (!recorder.create(path, &error)) {
        lines.append(QStringLiteral("  ") + error);
        return;
    }
    if (!recorder.record()) {
        recorder.stop();
        QFile::remove(path);
        lines.append(QStringLiteral("  two: record() returned false"));
        return;
    }
    K::spin(0.6);
    recorder.pause();
    lines.append(QStringLiteral("  two: paused at t=") + K::fixed(recorder.currentTime(), 2));
    // There is no resume before this stop, so the next line shows what file a take leaves when it
    // ends in the paused state.
    recorder.stop();
    lines.append(QStringLiteral("  two: file ") + RecordingProbe::describe(path));
    QFile::remove(path);
}

} // namespace

QString PauseProbe::runRaw() {
    QStringList lines{QStringLiteral("pause probe: permission ") +
                      MicrophonePermission::rawValue(MicrophonePermission::state())};
    if (!MicrophonePermission::isGranted()) {
        lines.append(QStringLiteral("pause probe: no permission, stopped"));
        return joined(lines);
    }
    // The first take answers false when the recorder could not be created or would not record; the
    // second needs the same two steps and is then left out.
    if (firstTake(lines))
        secondTake(lines);
    return joined(lines);
}

QString PauseProbe::runThroughRecorder() {
    NoteRecorder& recorder = NoteRecorder::shared();
    QStringList lines;
    // Empty means no answer yet, which keeps a start that is still pending apart from one that
    // answered false.
    std::optional<bool> started;
    recorder.start([&started](bool ok) { started = ok; });
    if (!K::waitUntil([&] { return started.has_value(); }, 20)) {
        lines.append(K::neverReturned(QStringLiteral("paused recorder task"), 20));
        recorder.cancel();
        return joined(lines);
    }
    lines.append(QStringLiteral("pause app: start ok=") + K::boolText(*started));
    K::spin(0.6);
    lines.append(QStringLiteral("pause app: before pause t=%1s bars=").arg(recorder.elapsed()) +
                 K::listText(recorder.levels()));
    recorder.pause();
    // The levels and the count are copied once the pause is in force; the checks after the wait
    // compare against these copies.
    const QList<int> heldLevels = recorder.levels();
    const qsizetype heldCount = recorder.sampleCount();
    K::spin(0.9);
    lines.append(QStringLiteral("pause app: held isPaused=") + K::boolText(recorder.isPaused()) +
                 QStringLiteral(" wave unchanged=") + K::boolText(recorder.levels() == heldLevels) +
                 QStringLiteral(" samples frozen=") + K::boolText(recorder.sampleCount() == heldCount) +
                 QStringLiteral(" t=%1s").arg(recorder.elapsed()));
    recorder.resume();
    K::spin(0.6);
    // The meter counts as restarted once there are more samples than the count held at the pause.
    lines.append(QStringLiteral("pause app: resumed isPaused=") + K::boolText(recorder.isPaused()) +
                 QStringLiteral(" meter restarted=") + K::boolText(recorder.sampleCount() > heldCount) +
                 QStringLiteral(" samples=%1 t=%2s").arg(recorder.sampleCount()).arg(recorder.elapsed()));
    // If no take comes back, the report shows seconds=-1 and an empty list of bars.
    const std::optional<Note::Recording> take = recorder.stop();
    lines.append(QStringLiteral("pause app: stop seconds=") + QString::number(take ? take->seconds : -1) +
                 QStringLiteral(" bars=") + K::listText(take ? take->bars : QList<int>{}));
    // This take was made by the app's own recorder and not under a scratch path, so it is
    // discarded by name through the store.
    if (take)
        RecordingStore::discard(take->name);
    return joined(lines);
}

} // namespace quillane
