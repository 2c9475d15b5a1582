// The note recorder on the session's tone source. The source hands its audio over two seconds at
// a time, ahead of time: the take must still hold the time it was recording, and its meter and
// clock follow that time rather than the bursts.
#include "notes/NoteRecorder.h"
#include "notes/RecordingBars.h"
#include "support/LogLines.h"
#include "voice/VoiceSession.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>

using namespace quillane;
using namespace quillane::test;

namespace {

class Recorder : public VoiceTest {
protected:
    NoteRecorder& recorder = NoteRecorder::shared();

    void TearDown() override {
        recorder.cancel();
        VoiceTest::TearDown();
    }

    bool startAndWait() {
        std::optional<bool> answer;
        recorder.start([&](bool ok) { answer = ok; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
        return answer.value_or(false);
    }
    // Until the take holds `seconds` of audio and `samples` meter samples.
    bool recordUntil(double seconds, qsizetype samples = 0) {
        return QTest::qWaitFor(
            [&] { return recorder.currentTime() >= seconds && recorder.sampleCount() >= samples; }, 20000);
    }
};

// Seconds of audio the file holds, counted sample by sample.
double decodedSeconds(const QString& path) {
    qint64 frames = 0;
    EXPECT_TRUE(AudioFiles::read(path, true, [&](const float*, qsizetype count) { frames += count; }));
    return double(frames) / AudioFiles::rate;
}

} // namespace

TEST_F(Recorder, a_take_holds_the_time_it_was_recording) {
    // Shorter than one of the source's bursts, across one, and across two.
    for (const double wanted : {0.7, 2.6, 4.3}) {
        SCOPED_TRACE(wanted);
        QElapsedTimer recording;
        const QMetaObject::Connection opened = QObject::connect(&recorder, &NoteRecorder::isRecordingChanged, [&] {
            if (recorder.isRecording())
                recording.start();
        });
        ASSERT_TRUE(startAndWait());
        QObject::disconnect(opened);
        ASSERT_TRUE(QTest::qWaitFor([&] { return recording.isValid() && recording.elapsed() >= wanted * 1000; }, 20000));
        const double wall = double(recording.nsecsElapsed()) / 1e9;
        const std::optional<Note::Recording> take = recorder.stop();
        ASSERT_TRUE(take);
        const double held = decodedSeconds(*RecordingStore::pathOf(take->name));
        EXPECT_NEAR(held, wall, 0.1);
        EXPECT_EQ(take->seconds, NoteRecorder::wholeSeconds(held));
    }
}

TEST_F(Recorder, the_meter_hears_the_tone_from_its_first_tick_and_keeps_up_with_the_clock) {
    std::optional<double> firstHeardAt;
    double largestLag = 0;
    int readings = 0;
    QObject::connect(&recorder, &NoteRecorder::levelsChanged, &recorder, [&] {
        if (!recorder.isRecording() || recorder.sampleCount() == 0)
            return;
        ++readings;
        if (!firstHeardAt && recorder.levels().last() > 0)
            firstHeardAt = recorder.currentTime();
        largestLag = std::max(largestLag, recorder.currentTime() - recorder.heldTime());
    });
    ASSERT_TRUE(startAndWait());
    ASSERT_TRUE(recordUntil(2.5, 20));
    recorder.cancel();
    QObject::disconnect(&recorder, &NoteRecorder::levelsChanged, &recorder, nullptr);
    // The first tick comes at 0.1 s; the margin is for a busy machine's late tick, far below
    // the source's two-second bursts.
    ASSERT_TRUE(firstHeardAt);
    EXPECT_LE(*firstHeardAt, 0.25);
    // The wave changes at every tick until the take has twenty samples of the steady tone.
    EXPECT_GE(readings, 10);
    // The wave reads audio of the moment: what the file holds trails the clock by under a tick.
    EXPECT_LE(largestLag, 0.15);
}

TEST_F(Recorder, a_take_is_mono_aac_at_44100_with_bars_at_the_tones_level) {
    ASSERT_TRUE(startAndWait());
    EXPECT_TRUE(recorder.isRecording());
    EXPECT_EQ(recorder.levels(), QList<int>(20, 0));
    ASSERT_TRUE(recordUntil(2.0, 20));
    const double recorded = recorder.currentTime();
    const std::optional<Note::Recording> take = recorder.stop();
    ASSERT_TRUE(take);
    EXPECT_TRUE(RecordingStore::isTakeName(take->name));
    EXPECT_EQ(take->seconds, NoteRecorder::wholeSeconds(recorded));
    ASSERT_EQ(take->bars.size(), 20);
    for (int bar : take->bars)
        EXPECT_NEAR(bar, 83, 1);
    const QJsonObject stream = probeStream(*RecordingStore::pathOf(take->name));
    EXPECT_EQ(stream.value("codec_name").toString(), "aac");
    EXPECT_EQ(stream.value("sample_rate").toString(), "44100");
    EXPECT_EQ(stream.value("channels").toInt(), 1);
    // The seconds handed over are the file's length.
    EXPECT_NEAR(stream.value("duration").toString().toDouble(), recorded, 0.1);
    EXPECT_FALSE(recorder.isRecording());
    // A finished take belongs to the draft: a later cancel deletes nothing.
    recorder.cancel();
    EXPECT_TRUE(QFileInfo::exists(*RecordingStore::pathOf(take->name)));
}

TEST_F(Recorder, silence_gives_twenty_zero_bars_and_still_counts_its_seconds) {
    setTone(-14, true);
    ASSERT_TRUE(startAndWait());
    ASSERT_TRUE(recordUntil(1.5));
    QTest::qWait(300);
    EXPECT_EQ(recorder.sampleCount(), 0);
    const std::optional<Note::Recording> take = recorder.stop();
    ASSERT_TRUE(take);
    EXPECT_EQ(take->bars, QList<int>(20, 0));
    EXPECT_GE(take->seconds, 2);
}

TEST_F(Recorder, a_pause_freezes_clock_and_samples_and_a_stop_while_paused_keeps_the_time_before) {
    ASSERT_TRUE(startAndWait());
    ASSERT_TRUE(recordUntil(0.5, 1));
    recorder.pause();
    EXPECT_TRUE(recorder.isPaused());
    const double frozen = recorder.currentTime();
    const qsizetype samples = recorder.sampleCount();
    const QList<int> levels = recorder.levels();
    // Long enough for the source's next burst to arrive and be dropped.
    QTest::qWait(2500);
    EXPECT_EQ(recorder.currentTime(), frozen);
    EXPECT_EQ(recorder.sampleCount(), samples);
    EXPECT_EQ(recorder.levels(), levels);
    recorder.resume();
    EXPECT_FALSE(recorder.isPaused());
    ASSERT_TRUE(recordUntil(frozen + 0.5, samples + 1));
    recorder.pause();
    const double before = recorder.currentTime();
    const std::optional<Note::Recording> take = recorder.stop();
    ASSERT_TRUE(take);
    EXPECT_EQ(take->seconds, NoteRecorder::wholeSeconds(before));
    EXPECT_FALSE(recorder.isPaused());
    EXPECT_NEAR(probeStream(*RecordingStore::pathOf(take->name)).value("duration").toString().toDouble(), before, 0.1);
}

TEST_F(Recorder, cancel_deletes_the_open_take_and_clears_the_wave) {
    ASSERT_TRUE(startAndWait());
    ASSERT_TRUE(recordUntil(0.5));
    EXPECT_EQ(takesOnDisk().size(), 1);
    recorder.cancel();
    EXPECT_TRUE(takesOnDisk().isEmpty());
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_TRUE(recorder.levels().isEmpty());
    EXPECT_EQ(recorder.elapsed(), 0);
    EXPECT_EQ(recorder.stop(), std::nullopt);
}

TEST_F(Recorder, two_quick_starts_make_one_take) {
    int answers = 0;
    recorder.start([&](bool ok) { answers += ok; });
    recorder.start([&](bool ok) { answers += ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers == 2; }, 5000));
    // A start while a take is open answers true and changes nothing.
    EXPECT_TRUE(startAndWait());
    EXPECT_EQ(takesOnDisk().size(), 1);
    ASSERT_TRUE(recordUntil(0.5));
    EXPECT_TRUE(recorder.stop());
    EXPECT_EQ(takesOnDisk().size(), 1);
}

TEST_F(Recorder, pause_resume_and_stop_do_nothing_without_a_take) {
    const LogSince log;
    recorder.pause();
    recorder.resume();
    EXPECT_EQ(recorder.stop(), std::nullopt);
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_FALSE(recorder.isPaused());
    EXPECT_EQ(recorder.lastError(), std::nullopt);
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
}
