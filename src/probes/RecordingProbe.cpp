/*
 * Records short takes and reports timings, meter readings and thread facts as lines of text. run
 * uses a RawRecorder and a scratch file, with a timer collecting meter readings while the event
 * loop turns; runThroughRecorder takes the same path through the shared NoteRecorder and discards
 * the take afterwards. runConcurrency asks for the microphone on behalf of a worker thread and
 * reports which thread it continues on. The pause, seek and hit runs are passed on to PauseProbe
 * and PlaybackProbe. Failures end a run early, with the reason as its last line.
 */
#include "probes/RecordingProbe.h"

#include "core/RecordingStore.h"
#include "notes/MicrophonePermission.h"
#include "notes/NoteRecorder.h"
#include "notes/RecordingBars.h"
#include "platform/AudioFiles.h"
#include "probes/HarnessKit.h"
#include "probes/PauseProbe.h"
#include "probes/PlaybackProbe.h"
#include "probes/RawRecorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <future>
#include <thread>

namespace quillane {

namespace {

using K = HarnessKit;

bool onMainThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

QString permissionText() { return MicrophonePermission::rawValue(MicrophonePermission::state()); }

// The two lists grow together, one entry in each per tick, so an index names the same moment in
// both.
struct Meter {
    QList<float> dbs;
    QList<double> times;
};

QStringList meterLines(const Meter& meter) {
    QStringList lines;
    if (!meter.dbs.isEmpty()) {
        const auto [low, high] = std::minmax_element(meter.dbs.begin(), meter.dbs.end());
        lines.append(QStringLiteral("rec probe: peakPower dB ") + K::fixed(*low, 1) + QStringLiteral(" .. ") +
                     K::fixed(*high, 1));
    }
    // Levels are mapped from the decibel readings first and the bars then built from the levels,
    // so the printed ranges show at which stage a flat wave arises.
    QList<int> levels;
    for (float db : meter.dbs)
        levels.append(RecordingBars::level(db));
    if (!levels.isEmpty()) {
        const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
        lines.append(QStringLiteral("rec probe: mapped levels %1 .. %2").arg(*low).arg(*high));
    }
    const QList<int> bars = RecordingBars::from(levels);
    lines.append(QStringLiteral("rec probe: bars ") + K::listText(bars));
    const auto [lowBar, highBar] = std::minmax_element(bars.begin(), bars.end());
    lines.append(QStringLiteral("rec probe: bar spread %1").arg(*highBar - *lowBar));
    QStringList dbs, times;
    // At one reading per 100 ms the first 12 cover about 1.2 s; a shorter take prints what it has.
    for (qsizetype i = 0; i < std::min<qsizetype>(12, meter.dbs.size()); ++i) {
        dbs.append(K::fixed(meter.dbs[i], 0));
        times.append(K::fixed(meter.times[i], 2));
    }
    lines.append(QStringLiteral("rec probe: dB first 12 ") + dbs.join(QLatin1Char(',')));
    lines.append(QStringLiteral("rec probe: time first 12 ") + times.join(QLatin1Char(',')));
    return lines;
}

QString recorderStateLine(const NoteRecorder& recorder) {
    const QList<int>& levels = recorder.levels();
    int spread = 0;
    if (!levels.isEmpty()) {
        const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
        spread = *high - *low;
    }
    return QStringLiteral("rec app: elapsed=%1s bars=%2 spread=%3 last=%4")
        .arg(recorder.elapsed())
        .arg(levels.size())
        .arg(spread)
        .arg(levels.isEmpty() ? 0 : levels.last());
}

} // namespace

std::optional<QString> RecordingProbe::run() {
    QStringList lines{QStringLiteral("rec probe: main=") + K::boolText(onMainThread()),
                      QStringLiteral("rec probe: permission ") + permissionText()};
    // The permission is only read here, not requested, so a machine that has not granted it gets a
    // short report and no file.
    if (!MicrophonePermission::isGranted()) {
        lines.append(QStringLiteral("rec probe: no permission, stopped"));
        return lines.join(QLatin1Char('\n'));
    }
    QString error;
    // A scratch take in the temporary folder: a run leaves the recordings folder as it found it.
    const QString path = QDir::tempPath() + QStringLiteral("/quillane-rec-probe-") +
                         QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".m4a");
    RawRecorder recorder;
    if (!recorder.create(path, &error)) {
        QFile::remove(path);
        lines.append(QStringLiteral("rec probe: ") + error);
        return lines.join(QLatin1Char('\n'));
    }
    if (!recorder.record()) {
        // Stopping first finishes and lets go of the writer before its file is removed.
        recorder.stop();
        QFile::remove(path);
        lines.append(QStringLiteral("rec probe: record() returned false"));
        return lines.join(QLatin1Char('\n'));
    }
    Meter meter;
    QTimer tick;
    // updateMeters has to come before peakPower, which merely returns the stored reading. The
    // lambda refers to the recorder and the meter, both declared before the timer and so destroyed
    // after it.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        recorder.updateMeters();
        meter.dbs.append(recorder.peakPower());
        meter.times.append(recorder.currentTime());
    });
    tick.start(100);
    QElapsedTimer wall;
    wall.start();
    // The timer fires only while this thread's event loop turns; about 30 ticks are due in 3 s,
    // and a much lower count in the report points to a blocked loop.
    K::spin(3.0);
    tick.stop();
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    // Read before stop, which takes in what the input still holds and would push the clock past
    // the measured wall time.
    const double recorded = recorder.currentTime();
    recorder.stop();
    QFile::remove(path);
    lines.append(QStringLiteral("rec probe: wall ") + K::fixed(seconds, 2) + QStringLiteral("s, currentTime ") +
                 K::fixed(recorded, 2) + QStringLiteral("s, timer fired ") + QString::number(meter.dbs.size()));
    lines.append(meterLines(meter));
    return lines.join(QLatin1Char('\n'));
}

std::optional<QString> RecordingProbe::runConcurrency() {
    // Shared ownership, because the detached thread can outlast this function when the wait below
    // gives up.
    auto lines = std::make_shared<HarnessLines>();
    auto done = std::make_shared<std::atomic<bool>>(false);
    // The body runs on a worker thread of its own: it asks for the microphone from there and
    // reports where it finds itself once the answer came.
    std::thread([lines, done] {
        const bool before = onMainThread();
        std::promise<bool> answered;
        std::future<bool> answer = answered.get_future();
        // The worker only queues the request; it runs on the application's thread. Capturing the
        // promise by reference holds because the worker blocks on the answer before leaving this
        // scope.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&answered] {
            MicrophonePermission::request([&answered](bool granted) { answered.set_value(granted); });
        });
        answer.wait();
        const bool after = onMainThread();
        lines->append(QStringLiteral("concurrency: before await main=") + K::boolText(before) +
                      QStringLiteral(", after await main=") + K::boolText(after));
        lines->append(QStringLiteral("concurrency: a timer scheduled here would sit on an undriven run loop"));
        done->store(true);
    }).detach();
    QStringList report;
    // The main thread has to keep turning its event loop here: blocked, it would never run the
    // queued request, and the worker would wait forever.
    const bool finished = K::waitUntil([done] { return done->load(); }, 10);
    report = lines->values();
    if (!finished)
        report.append(K::neverReturned(QStringLiteral("concurrency task"), 10));
    return report.join(QLatin1Char('\n'));
}

std::optional<QString> RecordingProbe::runThroughRecorder() {
    NoteRecorder& recorder = NoteRecorder::shared();
    QStringList lines;
    std::optional<bool> started;
    recorder.start([&started](bool ok) { started = ok; });
    // An empty optional means no answer has come yet, while false is an answer: a refused start
    // goes on to the report, and only silence for 25 s cancels.
    if (!K::waitUntil([&] { return started.has_value(); }, 25)) {
        lines.append(K::neverReturned(QStringLiteral("recorder task"), 25));
        recorder.cancel();
        return lines.join(QLatin1Char('\n'));
    }
    lines.append(QStringLiteral("rec app: start ok=") + K::boolText(*started) + QStringLiteral(" error=") +
                 recorder.lastError().value_or(QStringLiteral("none")));
    // Six samples half a second apart, about 3 s in all, show whether the elapsed time and the
    // bars grow.
    for (int i = 0; i < 6; ++i) {
        K::spin(0.5);
        lines.append(recorderStateLine(recorder));
    }
    const std::optional<Note::Recording> take = recorder.stop();
    // Without a take the line shows -1 seconds and an empty list of bars.
    lines.append(QStringLiteral("rec app: stop seconds=") + QString::number(take ? take->seconds : -1) +
                 QStringLiteral(" bars=") + K::listText(take ? take->bars : QList<int>{}));
    if (take)
        RecordingStore::discard(take->name);
    return lines.join(QLatin1Char('\n'));
}

std::optional<QString> RecordingProbe::runPause() { return PauseProbe::runRaw(); }

std::optional<QString> RecordingProbe::runPauseThroughRecorder() { return PauseProbe::runThroughRecorder(); }

std::optional<QString> RecordingProbe::runSeek() { return PlaybackProbe::runSeek(); }

std::optional<QString> RecordingProbe::runHit() { return PlaybackProbe::runHit(); }

QString RecordingProbe::describe(const QString& path) {
    // A missing file gives 0 bytes, and one that will not open a duration of -1.00, so the text
    // can be built for any path.
    const qint64 bytes = QFileInfo(path).isFile() ? QFileInfo(path).size() : 0;
    const std::optional<AudioStreamInfo> info = AudioFiles::probe(path);
    return QString::number(bytes) + QStringLiteral(" bytes, duration=") + K::fixed(info ? info->seconds : -1, 2) +
           QStringLiteral("s");
}

} // namespace quillane
