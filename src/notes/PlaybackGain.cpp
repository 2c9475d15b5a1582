/*
 * Prepares a louder 16-bit WAV copy of a quiet take and chooses which of the two paths to play.
 * The take is decoded twice, once for its peak and sample count and once to scale and write the
 * samples. An existing copy is used as it stands, and the take itself is played when no boost is
 * due or the writing fails. Discarding the copy makes the next preparation measure again.
 */
#include "notes/PlaybackGain.h"

#include "core/QuillaneLog.h"
#include "core/RecordingStore.h"
#include "platform/AudioFiles.h"
#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <sys/stat.h>

namespace quillane {

namespace {

void appendUInt16(QByteArray& bytes, quint16 value) {
    char raw[2];
    qToLittleEndian(value, raw);
    bytes.append(raw, 2);
}

void appendUInt32(QByteArray& bytes, quint32 value) {
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

struct Measure {
    float peak = 0;
    qint64 count = 0;
    bool decoded = false;
};

Measure measure(const QString& path) {
    Measure measured;
    measured.decoded = AudioFiles::read(path, true, [&](const float* samples, qsizetype count) {
        // NaN samples stay out of the peak but are still counted, since the copy holds a zero in
        // their place.
        for (qsizetype i = 0; i < count; ++i)
            if (!std::isnan(samples[i]))
                measured.peak = std::max(measured.peak, std::fabs(samples[i]));
        measured.count += count;
    });
    return measured;
}

void logNotWritten(const QString& reason) {
    QuillaneLog::write(QStringLiteral("Playback gain could not be written: ") + reason);
}

// The boosted copy written beside its final name (created exclusively, 0600), then renamed
// over it, so a reader never meets half a copy and a link planted there is replaced.
bool writeCopy(const QString& source, const QString& copy, const Measure& measured, float factor, QString* error) {
    // Until auto-remove is switched off after the rename, leaving this function deletes the
    // temporary file.
    QTemporaryFile file(copy + QStringLiteral(".XXXXXX"));
    if (!file.open()) {
        *error = file.errorString();
        return false;
    }
    bool ok = file.write(PlaybackGain::wavHeader(quint32(measured.count))) == 44;
    QByteArray chunk;
    qint64 written = 0;
    const bool decoded = AudioFiles::read(source, true, [&](const float* samples, qsizetype count) {
        // A block that would go past the measured count is dropped whole, which keeps the copy
        // within the length checked before writing.
        if (!ok || written + count > measured.count)
            return;
        chunk.resize(count * 2);
        for (qsizetype i = 0; i < count; ++i)
            qToLittleEndian(PlaybackGain::copySample(samples[i], factor), chunk.data() + 2 * i);
        ok = file.write(chunk) == chunk.size();
        written += count;
    });
    // The header was written from the first decode's count; if the second gave fewer samples, its
    // size fields are written again to match.
    if (ok && decoded && written != measured.count)
        ok = file.seek(0) && file.write(PlaybackGain::wavHeader(quint32(written))) == 44;
    // flush() empties Qt's buffer and fsync() pushes the data to disk, both before the rename
    // gives the file its final name.
    ok = ok && decoded && file.flush() && ::fsync(file.handle()) == 0;
    if (!ok) {
        *error = file.errorString().isEmpty() ? QStringLiteral("the take could not be read again") : file.errorString();
        return false;
    }
    // QFile::rename() would refuse to replace an existing file.
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(copy).constData()) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    file.setAutoRemove(false);
    return true;
}

} // namespace

std::optional<float> PlaybackGain::gainFor(float peakDecibels) {
    // Lifts the peak to -6 dBFS: a peak of -20 gets 14 dB, -6.5 would need only 0.5 and gets none,
    // and -40 would need 34 and is held to 24. The negated test also turns a NaN away.
    const float gain = -6.0f - peakDecibels;
    if (!(gain >= 1.0f))
        return std::nullopt;
    return std::min(gain, 24.0f);
}

QByteArray PlaybackGain::wavHeader(quint32 samples) {
    QByteArray header;
    header.reserve(44);
    header.append("RIFF", 4);
    // The RIFF size leaves out the first 8 of the 44 header bytes: 100 samples give 236 here and
    // 200 in the data field.
    appendUInt32(header, 36 + 2 * samples);
    header.append("WAVEfmt ", 8);
    appendUInt32(header, 16);
    // Format 1 is PCM and the next 1 is the channel count, so a frame is 2 bytes and the byte rate
    // twice the sample rate.
    appendUInt16(header, 1);
    appendUInt16(header, 1);
    appendUInt32(header, rate);
    appendUInt32(header, rate * 2);
    appendUInt16(header, 2);
    appendUInt16(header, 16);
    header.append("data", 4);
    appendUInt32(header, 2 * samples);
    return header;
}

qint16 PlaybackGain::copySample(float sample, float factor) {
    // Clamped before the conversion, as a float outside the range of qint16 has no defined result.
    // NaN passes through the clamp and is caught next.
    const float scaled = std::clamp(sample * factor, -1.0f, 1.0f);
    if (std::isnan(scaled))
        return 0;
    // Truncation goes towards zero: 0.5 becomes 16383, and -1 becomes -32767.
    return qint16(std::trunc(scaled * 32767.0f));
}

std::optional<QString> PlaybackGain::preparedPath(const Note::Recording& recording) {
    const std::optional<QString> source = RecordingStore::pathOf(recording.name);
    const std::optional<QString> copy = RecordingStore::playbackCopyOf(recording.name);
    if (!source || !copy)
        return std::nullopt;
    // A missing take gives its own path even if a copy of it is still there.
    if (!QFileInfo::exists(*source))
        return source;
    // The copy is not compared with the take, so a take whose audio changes needs discard() first.
    if (QFileInfo(*copy).isFile())
        return copy;
    QString error;
    const std::optional<Boost> boost = writeBoostedCopy(*source, *copy, &error);
    if (!boost) {
        // An empty error means the boost was declined before any writing, which is not logged.
        if (!error.isEmpty())
            logNotWritten(error);
        return source;
    }
    QuillaneLog::write(QStringLiteral("Playback gain: %1 peak %2 dBFS +%3 dB")
                           .arg(recording.name.left(8), QString::asprintf("%.1f", double(boost->peakDecibels)),
                                QString::asprintf("%.1f", double(boost->gain))));
    return copy;
}

std::optional<PlaybackGain::Boost> PlaybackGain::writeBoostedCopy(const QString& source, const QString& copy,
                                                                  QString* error) {
    const Measure measured = measure(source);
    // Silence has no finite level in decibels, so it is turned away before the logarithm.
    if (!measured.decoded || measured.count == 0 || !(measured.peak > 0))
        return std::nullopt;
    // Too long for a WAV copy's size fields: the take plays itself, unboosted.
    if (measured.count > maxCopySamples)
        return std::nullopt;
    const float peakLevel = float(20.0 * std::log10(double(measured.peak)));
    const std::optional<float> gain = gainFor(peakLevel);
    if (!gain)
        return std::nullopt;
    const QString folder = QFileInfo(copy).path();
    if (!RecordingStore::makeFolders(folder, error))
        return std::nullopt;
    AppPaths::makePrivateFolder(folder);
    // Decibels back to an amplitude factor: a peak of 0.1 is -20 dBFS, its 14 dB give about 5.01,
    // and the peak lands near 0.5.
    const float factor = float(std::pow(10.0, double(*gain) / 20.0));
    if (!writeCopy(source, copy, measured, factor, error))
        return std::nullopt;
    return Boost{peakLevel, *gain};
}

void PlaybackGain::discard(const QString& name) {
    if (const std::optional<QString> copy = RecordingStore::playbackCopyOf(name))
        QFile::remove(*copy);
}

} // namespace quillane
