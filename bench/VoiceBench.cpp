// Voice takes, timed by hand inside the test session (it records from the session's tone
// source):
//   source scripts/session.sh; quillane_session_start; build/bench/voice_bench; quillane_session_stop
// First play of a quiet take: the copy is made in two streaming passes (peak, then write), so
// the memory it takes stays flat however long the take. Recording: the main thread's CPU time
// per second of audio (metering, handing chunks to the encoding queue, the event loop).
#include "core/RecordingStore.h"
#include "notes/NoteRecorder.h"
#include "notes/PlaybackGain.h"
#include "platform/AudioFiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace quillane;

namespace {

// The process's peak resident memory in KiB since the last reset.
long peakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

QString quietTake(int minutes) {
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".m4a");
    RecordingStore::prepare();
    std::unique_ptr<AacWriter> writer = AudioFiles::createAac(*RecordingStore::pathOf(name));
    std::vector<float> second(AudioFiles::rate);
    for (int minute = 0; minute < minutes * 60; ++minute) {
        for (size_t i = 0; i < second.size(); ++i)
            second[i] = float(0.03 * std::sin(2 * M_PI * 220 * double(i) / AudioFiles::rate));
        writer->append(second.data(), qsizetype(second.size()));
    }
    writer->finish();
    return name;
}

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void firstPlay(int minutes) {
    const QString name = quietTake(minutes);
    resetPeak();
    const long before = peakKiB();
    QElapsedTimer clock;
    clock.start();
    const std::optional<QString> playable = PlaybackGain::preparedPath({name, minutes * 60, {}});
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    std::printf("first play of a quiet %2d-minute take: %8.1f ms, peak memory +%.1f MB (%s)\n", minutes, ms,
                double(peakKiB() - before) / 1024, playable && playable->endsWith(".wav") ? "boosted copy" : "the take");
    RecordingStore::discard(name);
}

void recording() {
    NoteRecorder& recorder = NoteRecorder::shared();
    bool started = false;
    recorder.start([&](bool ok) { started = ok; });
    QTest::qWaitFor([&] { return started; }, 5000);
    if (!started) {
        std::printf("recording: could not start (%s)\n", qPrintable(recorder.lastError().value_or(QString())));
        return;
    }
    const double cpuBefore = threadSeconds();
    const double audioBefore = recorder.currentTime();
    QTest::qWaitFor([&] { return recorder.currentTime() - audioBefore >= 10; }, 30000);
    const double cpu = threadSeconds() - cpuBefore;
    const double audio = recorder.currentTime() - audioBefore;
    if (const auto take = recorder.stop())
        RecordingStore::discard(take->name);
    std::printf("recording: main thread %.2f ms per second of audio (%.1f s recorded)\n", cpu * 1000 / audio, audio);
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath("cache").toUtf8());
    QApplication app(argc, argv);
    for (int minutes : {1, 10, 60})
        firstPlay(minutes);
    recording();
    return 0;
}
