// The note recorder on the session's tone source. The source delivers its audio in bursts of
// about two seconds, so the tests wait for audio counted, never for wall-clock time.
#include "notes/NoteRecorder.h"
#include "notes/RecordingBars.h"
#include "support/LogLines.h"
#include "voice/VoiceSession.h"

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

} // namespace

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
