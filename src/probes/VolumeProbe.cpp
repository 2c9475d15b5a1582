/*
 * Measures how loud recordings are, both as stored and as the player would open them, and returns
 * the figures as text. It measures a few existing takes, then the playback version of one take,
 * then a fresh two-second recording before and after boosting. All of these pass through the same
 * analysis, so their peak and RMS lines can be compared directly. Files made on the way go into
 * one temporary folder that must stay alive until the last analysis is done.
 */
#include "probes/VolumeProbe.h"

#include "core/RecordingStore.h"
#include "notes/PlaybackGain.h"
#include "platform/AudioFiles.h"
#include "platform/InputMute.h"
#include "probes/HarnessKit.h"
#include "probes/RawRecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

using K = HarnessKit;

// Caps the existing files that get decoded in full, so a large recordings folder does not stretch
// the run.
constexpr int measuredFiles = 4;

// For amplitudes, where full scale 1.0 gives 0 dB, 0.5 about -6.0 and 0.1 gives -20. Zero is
// handled apart because its logarithm is not finite.
QString decibels(double value) {
    return value > 0 ? K::fixed(20 * std::log10(value), 1) : QStringLiteral("-inf");
}

// Size, what the player would play, and the peak and RMS of the decoded samples.
QStringList analyse(const QString& path, const QString& name) {
    QStringList lines{QStringLiteral("volume probe: ") + name.left(8) + QLatin1Char(' ') +
                      QString::number(QFileInfo(path).isFile() ? QFileInfo(path).size() : 0) + QStringLiteral(" bytes")};
    const std::optional<AudioStreamInfo> info = AudioFiles::probe(path);
    if (!info) {
        lines.append(QStringLiteral("  no audio track"));
        return lines;
    }
    // The volume is a fixed 1.0 written into the line, not something read from a player.
    lines.append(QStringLiteral("  player volume=") + K::shortestFloat(1.0f) + QStringLiteral(" duration=") +
                 K::fixed(info->seconds, 2) + QStringLiteral(" channels=") + QString::number(info->channels) +
                 QStringLiteral(" rate=") + QString::number(info->rate));
    float peak = 0;
    double squares = 0;
    qint64 total = 0;
    // Samples arrive in blocks, so peak, sum and count are carried across calls. The squares add
    // up in double, as a float sum would lose small samples in a long file. Four samples of 1, 0,
    // 0, 0 give a peak of 1 and an RMS of sqrt(1 / 4) = 0.5.
    const bool read = AudioFiles::read(path, false, [&](const float* samples, qsizetype count) {
        for (qsizetype i = 0; i < count; ++i) {
            peak = std::max(peak, std::fabs(samples[i]));
            squares += double(samples[i]) * double(samples[i]);
        }
        total += count;
    });
    // A read that breaks off after some samples is still reported, with figures for the part that
    // was decoded.
    if (!read && total == 0) {
        lines.append(QStringLiteral("  reader failed could not decode"));
        return lines;
    }
    // The lower bound of 1 avoids a division by zero for a track without samples, which then shows
    // an RMS of 0.
    const double rms = std::sqrt(squares / double(std::max<qint64>(1, total)));
    lines.append(QStringLiteral("  pcm peak=") + K::fixed(peak, 4) + QStringLiteral(" (") + decibels(peak) +
                 QStringLiteral(" dBFS) rms=") + K::fixed(rms, 4) + QStringLiteral(" (") + decibels(rms) +
                 QStringLiteral(" dBFS) samples=") + QString::number(total));
    return lines;
}

// Unsorted, so the files measured are whichever the folder lists first, not the newest.
QStringList existingTakes() {
    QStringList takes;
    for (const QString& name : QDir(RecordingStore::folder()).entryList(QDir::Files, QDir::NoSort))
        if (name.endsWith(QStringLiteral(".m4a")))
            takes.append(name);
    return takes;
}

// What the player would play for `source`: the boosted copy written into `scratch` when the
// file is quiet, else the file itself. The user's playback cache is left alone.
QString playable(const QString& source, const QTemporaryDir& scratch, QString* error) {
    // The suffix is added to the full name, so "fresh.m4a" becomes "fresh.m4a.wav" and cannot
    // overwrite a source in the same folder.
    const QString copy = scratch.filePath(QFileInfo(source).fileName() + QStringLiteral(".wav"));
    // The source is the answer both when no boost was needed and when writing failed; the caller
    // tells them apart by whether `error` holds text.
    return PlaybackGain::writeBoostedCopy(source, copy, error) ? copy : source;
}

// The fresh take goes into `scratch`, so a run leaves the recordings folder as it found it.
QStringList recordAndAnalyse(const QTemporaryDir& scratch) {
    QStringList lines{QStringLiteral("volume probe: fresh recording")};
    QString error;
    const QString path = scratch.filePath(QStringLiteral("fresh.m4a"));
    RawRecorder recorder;
    // The folder is tested first, so the recorder is never created on an unusable path, and the
    // next line picks the message that belongs to the failing half.
    if (!scratch.isValid() || !recorder.create(path, &error)) {
        lines.append(QStringLiteral("  ") + (scratch.isValid() ? error : scratch.errorString()));
        return lines;
    }
    if (!recorder.record()) {
        recorder.stop();
        lines.append(QStringLiteral("  record() returned false"));
        return lines;
    }
    QList<float> readings;
    QTimer tick;
    // The timer fires only while events are processed, which the spin below has to do. At 100 ms
    // over 2 seconds that makes about 20 readings.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        recorder.updateMeters();
        readings.append(recorder.peakPower());
    });
    tick.start(100);
    K::spin(2.0);
    tick.stop();
    // Stopped before analyse() opens the file, so that recording has ended when its size and
    // samples are read.
    recorder.stop();
    // With no readings both iterators would be the end of the list and could not be dereferenced.
    if (!readings.isEmpty()) {
        const auto [low, high] = std::minmax_element(readings.begin(), readings.end());
        lines.append(QStringLiteral("  meter peakPower ") + K::fixed(*low, 1) + QStringLiteral(" .. ") +
                     K::fixed(*high, 1) + QStringLiteral(" dB"));
    }
    lines.append(analyse(path, QStringLiteral("fresh")));
    lines.append(analyse(playable(path, scratch, &error), QStringLiteral("fresh boosted")));
    if (!error.isEmpty())
        lines.append(QStringLiteral("  boosted copy not written: ") + error);
    return lines;
}

} // namespace

std::optional<QString> VolumeProbe::run() {
    QStringList lines{QStringLiteral("volume probe: inputMuted=") + K::boolText(InputMute::isMuted())};
    const QStringList takes = existingTakes();
    lines.append(QStringLiteral("volume probe: %1 existing file(s)").arg(takes.size()));
    for (const QString& name : takes.mid(0, measuredFiles))
        lines.append(analyse(RecordingStore::folder() + QLatin1Char('/') + name, name));
    // Scratch files live in the temporary folder and go with it.
    const QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/quillane-volume-XXXXXX"));
    // Stricter than the .m4a filter above: a file can be listed and measured there and still not
    // count as a take here.
    const auto first = std::find_if(takes.begin(), takes.end(), [](const QString& name) { return RecordingStore::isTakeName(name); });
    if (first != takes.end() && scratch.isValid()) {
        QString error;
        // The recording is only the source here; a boosted copy goes to the scratch folder. The
        // printed file name shows which was chosen, as a copy ends in ".wav".
        const QString opened = playable(RecordingStore::folder() + QLatin1Char('/') + *first, scratch, &error);
        lines.append(QStringLiteral("volume probe: playback opens ") + QFileInfo(opened).fileName());
        lines.append(analyse(opened, QStringLiteral("boosted")));
    }
    lines.append(recordAndAnalyse(scratch));
    return lines.join(QLatin1Char('\n'));
}

} // namespace quillane
