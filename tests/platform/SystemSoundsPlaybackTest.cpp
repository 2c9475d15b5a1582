// Real playback into the test session's PulseAudio, whose default sink is a null sink: what
// reaches it is read back through parec and pactl.
#include "platform/PulseSession.h"
#include "platform/SystemSounds.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

using namespace quillane;
using namespace quillane::test;

namespace {

constexpr int rate = 44100;

struct SinkInput {
    int index = -1;
    int sink = -1;
};

// The playback streams this process has open, as the server sees them.
QList<SinkInput> ourSinkInputs() {
    QList<SinkInput> ours;
    for (const QJsonObject& input :
         listedFor(QStringLiteral("sink-inputs"), QCoreApplication::applicationPid()))
        ours.append({input.value("index").toInt(), input.value("sink").toInt()});
    return ours;
}

// Mono 16-bit samples at `rate` read from a PulseAudio source (or one stream) by parec.
class Recording {
public:
    explicit Recording(const QStringList& what) {
        process_.start(QStringLiteral("parec"),
                       QStringList{QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                                   QStringLiteral("--rate=%1").arg(rate), QStringLiteral("--channels=1"),
                                   QStringLiteral("--latency-msec=20")} + what);
    }
    ~Recording() {
        process_.kill();
        process_.waitForFinished(2000);
    }

    // Waits, running the event loop, until `count` samples in all have come in.
    bool waitForSamples(qsizetype count, int timeoutMs) {
        return QTest::qWaitFor([&] { return samples() >= count; }, timeoutMs);
    }
    qsizetype samples() {
        pcm_ += process_.readAllStandardOutput();
        return pcm_.size() / 2;
    }
    int peakFrom(qsizetype first) {
        samples();
        int peak = 0;
        for (qsizetype i = first; i < pcm_.size() / 2; ++i)
            peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(pcm_.constData() + 2 * i))));
        return peak;
    }
    // Samples from the first to the last one louder than `level`, counting from `first`.
    qsizetype audibleSpanFrom(qsizetype first, int level) {
        samples();
        qsizetype from = -1, to = -1;
        for (qsizetype i = first; i < pcm_.size() / 2; ++i) {
            if (std::abs(int(qFromLittleEndian<qint16>(pcm_.constData() + 2 * i))) > level) {
                if (from < 0)
                    from = i;
                to = i;
            }
        }
        return from < 0 ? 0 : to - from + 1;
    }
    QString problem() { return process_.errorString() + ' ' + QString::fromLocal8Bit(process_.readAllStandardError()); }

private:
    QProcess process_;
    QByteArray pcm_;
};

// The sound's samples as stored (our files hold a single data chunk, last).
QList<int> fileSamples(const QString& name) {
    QFile file(QStringLiteral(":/sounds/") + name + QStringLiteral(".wav"));
    QList<int> samples;
    if (!file.open(QIODevice::ReadOnly))
        return samples;
    const QByteArray bytes = file.readAll();
    const qsizetype data = bytes.indexOf("data");
    for (qsizetype at = data + 8; data >= 0 && at + 1 < bytes.size(); at += 2)
        samples.append(qFromLittleEndian<qint16>(bytes.constData() + at));
    return samples;
}

int filePeak(const QString& name) {
    int peak = 0;
    for (const int sample : fileSamples(name))
        peak = std::max(peak, std::abs(sample));
    return peak;
}

// Samples from the first to the last one of the file louder than `level`.
qsizetype audibleSpan(const QString& name, int level) {
    const QList<int> samples = fileSamples(name);
    const auto loud = [level](int sample) { return std::abs(sample) > level; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
    return first == samples.end() ? 0 : (samples.rend() - last) - (first - samples.begin());
}

// Plays the sound and records only this process's stream; the loudest sample heard. A stream
// from the server's cache is otherwise mixed into the idle null sink's two-second buffer at
// once, before any recording could join it; a low-latency recording of the sink keeps it
// mixing in small steps.
std::optional<int> heardPeak(const QString& name, double volume) {
    Recording sink({QStringLiteral("--device=") + sessionSink + QStringLiteral(".monitor")});
    if (!sink.waitForSamples(rate / 20, 5000) || !SystemSounds::play(name, volume))
        return std::nullopt;
    QList<SinkInput> streams;
    if (!QTest::qWaitFor([&] { return !(streams = ourSinkInputs()).isEmpty(); }, 3000))
        return std::nullopt;
    Recording own({QStringLiteral("--monitor-stream=%1").arg(streams.first().index)});
    if (!QTest::qWaitFor([] { return ourSinkInputs().isEmpty(); }, 5000))
        return std::nullopt;
    QTest::qWait(200); // the last of the stream on its way through parec
    return own.peakFrom(0);
}

// The samples this process keeps in the server's cache.
QList<QJsonObject> ourSamples() {
    return listedFor(QStringLiteral("samples"), QCoreApplication::applicationPid());
}

} // namespace

namespace {

// How pactl describes a cached sample's format ("s16le 1ch 44100Hz"), whatever its field is named.
QString formatOf(const QJsonObject& sample) {
    static const QRegularExpression format(QStringLiteral("^\\w+ \\d+ch \\d+Hz$"));
    for (const QJsonValue& value : sample)
        if (format.match(value.toString()).hasMatch())
            return value.toString();
    return QString();
}

} // namespace

TEST(SystemSoundsPlayback, TheWholeSoundReachesTheDefaultSink) {
    const QString problem = pulseProblem();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    Recording monitor({QStringLiteral("--device=") + sessionSink + QStringLiteral(".monitor")});
    ASSERT_TRUE(monitor.waitForSamples(rate / 20, 5000)) << monitor.problem().toStdString();
    const qsizetype start = monitor.samples();

    ASSERT_TRUE(SystemSounds::play(QStringLiteral("Glass"), 1.0));
    QList<SinkInput> streams;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(streams = ourSinkInputs()).isEmpty(); }, 3000))
        << "no playback stream of this process appeared";
    EXPECT_EQ(streams.first().sink, sinkIndex(sessionSink));
    EXPECT_TRUE(QTest::qWaitFor([] { return ourSinkInputs().isEmpty(); }, 5000)) << "the stream never ended";
    // The sink runs more than a second behind; give the whole sound time to come through.
    ASSERT_TRUE(monitor.waitForSamples(start + rate * 3, 6000));

    EXPECT_GT(monitor.peakFrom(start), 3000) << "only silence reached the sink";
    EXPECT_GE(monitor.audibleSpanFrom(start, 300), 0.95 * audibleSpan(QStringLiteral("Glass"), 300))
        << "the sound was cut short";
}

// The copy plays at the volume asked for, out-of-range volumes held to 0 to 1. Morse's beeps
// are all equally loud, so the peak heard does not depend on how soon the recording joined
// the stream.
TEST(SystemSoundsPlayback, PlaysAtTheVolumeAsked) {
    const QString problem = pulseProblem();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    const int full = filePeak(QStringLiteral("Morse"));
    ASSERT_GT(full, 0);
    const struct {
        double asked;
        double heard;
    } cases[] = {{0.7, 0.7}, {0.25, 0.25}, {1.5, 1.0}, {-0.5, 0.0},
                 {std::numeric_limits<double>::quiet_NaN(), 0.0}};
    for (const auto& volume : cases) {
        SCOPED_TRACE(volume.asked);
        const auto peak = heardPeak(QStringLiteral("Morse"), volume.asked);
        ASSERT_TRUE(peak) << "the stream of this process could not be recorded";
        EXPECT_NEAR(*peak, volume.heard * full, 0.03 * full);
    }
}

// Each play is a copy of its own: a second play while the first still sounds does not cut
// it off but joins it.
TEST(SystemSoundsPlayback, CopiesSoundTogether) {
    const QString problem = pulseProblem();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    ASSERT_TRUE(SystemSounds::play(QStringLiteral("Submarine"), 0.5));
    ASSERT_TRUE(SystemSounds::play(QStringLiteral("Submarine"), 0.5));
    EXPECT_TRUE(QTest::qWaitFor([] { return ourSinkInputs().size() == 2; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([] { return ourSinkInputs().isEmpty(); }, 8000));
    ASSERT_TRUE(SystemSounds::play(QStringLiteral("Submarine"), 0.5));
    ASSERT_TRUE(SystemSounds::play(QStringLiteral("Submarine"), 0.5));
    EXPECT_TRUE(QTest::qWaitFor([] { return ourSinkInputs().size() == 2; }, 3000))
        << "once uploaded, copies no longer sound together";
}

// A sound is uploaded with its first play, under a name of this process, and played from the
// server's cache after that: one sample per sound however often it plays, holding the file's
// format and length.
TEST(SystemSoundsPlayback, UploadsEachSoundOnce) {
    const QString problem = pulseProblem();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    for (int play = 0; play < 3; ++play) {
        ASSERT_TRUE(SystemSounds::play(QStringLiteral("Tink"), 0.5));
        ASSERT_TRUE(QTest::qWaitFor([] { return !ourSinkInputs().isEmpty(); }, 3000));
        ASSERT_TRUE(QTest::qWaitFor([] { return ourSinkInputs().isEmpty(); }, 5000));
    }
    ASSERT_TRUE(SystemSounds::play(QStringLiteral("Pop"), 0.5));
    ASSERT_TRUE(QTest::qWaitFor([] { return !ourSinkInputs().isEmpty(); }, 3000));

    const QList<QJsonObject> samples = ourSamples();
    ASSERT_EQ(samples.size(), 2);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    QStringList sounds;
    for (const QJsonObject& sample : samples) {
        const QString name = sample.value("name").toString();
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(name.startsWith("quillane-" + pid + "-"));
        sounds.append(name.section('-', -1));
        EXPECT_EQ(formatOf(sample), "s16le 1ch 44100Hz");
        const double seconds = double(fileSamples(name.section('-', -1)).size()) / rate;
        EXPECT_NEAR(sample.value("duration").toDouble(), seconds, 0.01);
    }
    sounds.sort();
    EXPECT_EQ(sounds, QStringList({"Pop", "Tink"}));
}
