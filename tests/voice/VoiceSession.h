#pragma once

// The test session's PulseAudio as the voice tests use it: its tone source (level and mute),
// its null sink's monitor, ffprobe, and takes written straight into the recordings folder.

#include "core/RecordingStore.h"
#include "platform/AudioFiles.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QUuid>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace quillane::test {

inline QString run(const QString& program, const QStringList& arguments, int* status = nullptr) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(15000);
    if (status)
        *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Empty when the session's PulseAudio answers; else what is wrong.
inline QString pulseProblem() {
    int status = 0;
    run(QStringLiteral("pactl"), {QStringLiteral("info")}, &status);
    if (status != 0)
        return QStringLiteral("No PulseAudio answers at PULSE_SERVER=%1: run the tests inside the test session "
                              "(scripts/test, or scripts/session.sh's quillane_session_start).")
            .arg(qEnvironmentVariable("PULSE_SERVER", QStringLiteral("(not set)")));
    return {};
}

// The tone source at a volume in dB: -14 dB gives about -20 dBFS. Given as PulseAudio's raw
// volume (its scale is cubic), since pactl reads "-14dB" as a step down from the present level.
inline void setTone(double decibels, bool muted = false) {
    const long raw = std::lround(std::cbrt(std::pow(10.0, decibels / 20)) * 65536);
    run(QStringLiteral("pactl"), {QStringLiteral("set-source-volume"), QStringLiteral("@DEFAULT_SOURCE@"),
                                  QString::number(raw)});
    run(QStringLiteral("pactl"), {QStringLiteral("set-source-mute"), QStringLiteral("@DEFAULT_SOURCE@"),
                                  muted ? QStringLiteral("1") : QStringLiteral("0")});
}

class VoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString problem = pulseProblem();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        setTone(-14);
        ASSERT_TRUE(RecordingStore::prepare());
    }
    void TearDown() override { setTone(-14); }
};

inline QStringList takesOnDisk() {
    return QDir(RecordingStore::folder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// A take of the app's form holding a 440 Hz sine of that amplitude.
inline QString writeTake(double seconds, double amplitude) {
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".m4a");
    RecordingStore::prepare();
    QString error;
    std::unique_ptr<AacWriter> writer = AudioFiles::createAac(*RecordingStore::pathOf(name), &error);
    EXPECT_TRUE(writer) << error.toStdString();
    std::vector<float> samples(size_t(seconds * AudioFiles::rate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(amplitude * std::sin(2 * M_PI * 440 * double(i) / AudioFiles::rate));
    EXPECT_TRUE(writer->append(samples.data(), qsizetype(samples.size())));
    EXPECT_TRUE(writer->finish()) << writer->error().toStdString();
    return name;
}

// ffprobe's view of the file's first stream.
inline QJsonObject probeStream(const QString& path) {
    const QString json = run(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"),
                                                         QStringLiteral("-show_streams"), QStringLiteral("-of"),
                                                         QStringLiteral("json"), path});
    return QJsonDocument::fromJson(json.toUtf8()).object().value("streams").toArray().at(0).toObject();
}

} // namespace quillane::test
