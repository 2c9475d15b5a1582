// The note player and its playback gain, on takes written at known levels and played into
// the session's null sink.
#include "notes/NotePlayer.h"
#include "notes/PlaybackGain.h"
#include "support/LogLines.h"
#include "voice/VoiceSession.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtEndian>
#include <sys/stat.h>

using namespace quillane;
using namespace quillane::test;

namespace {

// Plays takes of known loudness through the shared note player and its gain step, and checks the
// outcome in the player's state, the log lines, the copies on disk and the sound that reaches the
// null sink. Tests write their takes with writeTake, pass them on as a name, a length and empty
// bars, then read back playingName, playedBars and elapsed. The player outlives each test, so
// TearDown stops it before the base class resets the tone; otherwise a take still playing would
// carry over into the next test.
class Player : public VoiceTest {
protected:
    NotePlayer& player = NotePlayer::shared();
    void TearDown() override {
        player.stop();
        VoiceTest::TearDown();
    }
};

int mode(const QString& path) {
    // Zeroed first, so that a failed stat compares as mode 0 and the expectation fails.
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    // Keeps the permission bits alone, so files and folders compare the same way.
    return int(status.st_mode & 0777);
}

// The loudest 16-bit sample of a WAV copy, as a fraction of full scale.
double copyPeak(const QByteArray& bytes) {
    int peak = 0;
    // Starts past the 44-byte header; the at + 1 bound keeps an odd last byte from being read as
    // half a sample. Widened to int, -32768 has an absolute value of 32768, which 16 bits could
    // not hold.
    for (qsizetype at = 44; at + 1 < bytes.size(); at += 2)
        peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(bytes.constData() + at))));
    return peak / 32767.0;
}

} // namespace

TEST_F(Player, a_quiet_take_plays_from_a_private_copy_raised_to_minus_six_dBFS_made_once) {
    const QString name = writeTake(1.0, 0.1);  // about -20 dBFS (the encoder's onset overshoots a little)
    const LogSince log;
    const std::optional<QString> copy = PlaybackGain::preparedPath({name, 1, {}});
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, *RecordingStore::playbackCopyOf(name));
    QFile file(*copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Two bytes for each mono sample: one second is about 88200 bytes after the header. The
    // allowance of 2048 samples is two AAC frames of 1024.
    const quint32 samples = quint32((bytes.size() - 44) / 2);
    EXPECT_EQ(bytes.left(44), PlaybackGain::wavHeader(samples));
    EXPECT_NEAR(samples, 44100, 2048);
    // An amplitude of 0.1 comes out near 0.5, since 10^(-6/20) is 0.501: a gain of roughly 14 dB.
    EXPECT_NEAR(copyPeak(bytes), 0.5, 0.03);  // -6 dBFS
    EXPECT_EQ(mode(*copy), 0600);
    EXPECT_EQ(mode(RecordingStore::playbackFolder()), 0700);
    ASSERT_EQ(log.lines().size(), 1);
    // The log names the take by its first eight characters. The pattern wants a peak from -10.0 to
    // -19.9 dBFS, so it relies on the onset's overshoot to lift the take just above -20.
    const QRegularExpression line("^Playback gain: " + name.left(8) + " peak -1\\d\\.\\d dBFS \\+\\d+\\.\\d dB$");
    EXPECT_TRUE(line.match(log.lines().first()).hasMatch()) << log.lines().first().toStdString();

    // The second request must reuse the copy: same path, same modification time, nothing logged.
    const QDateTime made = QFileInfo(*copy).lastModified();
    const LogSince again;
    EXPECT_EQ(PlaybackGain::preparedPath({name, 1, {}}), copy);
    EXPECT_EQ(QFileInfo(*copy).lastModified(), made);
    EXPECT_TRUE(again.lines().isEmpty());
}

TEST_F(Player, loud_silent_and_foreign_takes_get_no_copy) {
    // A peak of 0.9 is about -0.9 dBFS, already above the -6 dBFS target, so the take's own path
    // comes back.
    const QString loud = writeTake(0.5, 0.9);
    EXPECT_EQ(PlaybackGain::preparedPath({loud, 1, {}}), RecordingStore::pathOf(loud));
    // Silence has no peak to raise, as zero stays zero under any gain.
    const QString silent = writeTake(0.5, 0.0);
    EXPECT_EQ(PlaybackGain::preparedPath({silent, 1, {}}), RecordingStore::pathOf(silent));
    EXPECT_FALSE(QFileInfo::exists(*RecordingStore::playbackCopyOf(loud)));
    EXPECT_FALSE(QFileInfo::exists(*RecordingStore::playbackCopyOf(silent)));
    EXPECT_EQ(PlaybackGain::preparedPath({QStringLiteral("../Notes.json"), 1, {}}), std::nullopt);
}

TEST_F(Player, a_name_not_of_the_apps_form_is_never_opened) {
    const LogSince log;
    // The first name climbs out of the folder; the second has no such path but lacks the UUID form
    // that writeTake gives.
    for (const QString name : {QStringLiteral("../../secret.m4a"), QStringLiteral("probe-1.m4a")}) {
        player.toggle({name, 1, {}});
        EXPECT_EQ(player.playingName(), std::nullopt);
        player.seek({name, 1, {}}, 0.5);
        EXPECT_EQ(player.playingName(), std::nullopt);
    }
    EXPECT_EQ(log.lines().first(), "Recording missing: ../../secret.m4a");
}

TEST_F(Player, playback_runs_to_its_end_and_clears) {
    const QString name = writeTake(0.6, 0.9);
    int mostBars = 0;
    // Keeps the highest count seen on the way, because playedBars is back at 0 once the take has
    // ended.
    QObject::connect(&player, &NotePlayer::changed, [&] { mostBars = std::max(mostBars, player.playedBars()); });
    player.toggle({name, 1, {}});
    EXPECT_EQ(player.playingName(), name);
    EXPECT_EQ(player.playedBars(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player.playingName(); }, 10000));
    EXPECT_GE(mostBars, 10);
    EXPECT_LE(mostBars, 20);
    EXPECT_EQ(player.playedBars(), 0);
    EXPECT_EQ(player.elapsed(), 0);
}

TEST_F(Player, toggle_stops_the_same_take_and_switches_to_another) {
    // Three seconds each, so that neither take ends by itself between the presses.
    const QString first = writeTake(3.0, 0.9), second = writeTake(3.0, 0.9);
    player.toggle({first, 3, {}});
    EXPECT_EQ(player.playingName(), first);
    player.toggle({second, 3, {}});
    EXPECT_EQ(player.playingName(), second);
    player.toggle({second, 3, {}});
    EXPECT_EQ(player.playingName(), std::nullopt);
}

TEST_F(Player, a_seek_starts_the_take_then_moves_to_the_bar_under_the_press) {
    const QString name = writeTake(4.0, 0.9);
    const Note::Recording take{name, 4, {}};
    const LogSince log;
    player.seek(take, 0.0);
    EXPECT_EQ(player.playingName(), name);
    EXPECT_EQ(player.playedBars(), 0);
    EXPECT_TRUE(log.lines().isEmpty());
    // Half of 20 bars is bar 10, and half of 4 seconds is 2. The later 0.52 gives 10.4, still bar
    // 10.
    player.seek(take, 0.5);
    EXPECT_EQ(player.playedBars(), 10);
    EXPECT_EQ(player.elapsed(), 2);
    // The first 27 characters end at the "t"; the rest of the line is not checked.
    EXPECT_EQ(log.lines().last().left(27), "Recording seek: bar 10/20 t");
    player.seek(take, 0.52);  // the same bar: nothing
    EXPECT_EQ(log.lines().size(), 1);
}

TEST_F(Player, a_played_take_reaches_the_null_sink) {
    const QString name = writeTake(1.5, 0.9);
    QProcess recorder;
    recorder.start(QStringLiteral("parec"), {QStringLiteral("--device=quillane_null.monitor"), QStringLiteral("--raw"),
                                             QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                                             QStringLiteral("--rate=44100")});
    ASSERT_TRUE(recorder.waitForStarted());
    // A started process need not be capturing yet, so parec gets time to connect before the sound
    // begins.
    QTest::qWait(300);
    player.toggle({name, 2, {}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player.playingName(); }, 10000));
    // Lets the tail of the take pass through the monitor before parec is ended.
    QTest::qWait(300);
    recorder.terminate();
    recorder.waitForFinished();
    const QByteArray heard = recorder.readAllStandardOutput();
    int peak = 0;
    // Raw output has no header, so counting starts at byte 0.
    for (qsizetype at = 0; at + 1 < heard.size(); at += 2)
        peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(heard.constData() + at))));
    EXPECT_GT(peak / 32767.0, 0.5) << heard.size() << " bytes heard";
}
