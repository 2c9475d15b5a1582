#pragma once

#include "core/Note.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace quillane {

// Makes quiet takes audible: a take peaking at -7 dBFS or below is played from a louder
// 16-bit WAV copy in the playback cache ("<name>.wav"), made on its first play and kept until
// the take goes. The take itself never changes.
class PlaybackGain {
public:
    static constexpr int rate = 44100;
    // The most samples a WAV copy's 32-bit size fields can describe (36 + 2n below 2^32).
    static constexpr qint64 maxCopySamples = (qint64(0xFFFFFFFF) - 36) / 2;

    // The file to play for a take: its boosted copy (made first when needed) or the take
    // itself. None for a name the app does not make.
    static std::optional<QString> preparedPath(const Note::Recording& recording);

    struct Boost {
        float peakDecibels = 0;
        float gain = 0;
    };
    // Writes the boosted copy of the audio file `source` at `copy` (its folder made 0700 when
    // missing) when the file is quiet enough to need one. The boost it was given; nothing when
    // the file plays as it is, or when the copy could not be written (then the reason in `error`).
    static std::optional<Boost> writeBoostedCopy(const QString& source, const QString& copy, QString* error);
    // Deletes the take's playback copy; errors are ignored.
    static void discard(const QString& name);

    // The boost for a take peaking at `peakDecibels`: -6 dBFS less the peak, at most 24 dB;
    // none under 1 dB.
    static std::optional<float> gainFor(float peakDecibels);
    // The 44-byte header of a copy holding `samples` samples.
    static QByteArray wavHeader(quint32 samples);
    // One sample of the copy: scaled, clipped to full scale, truncated.
    static qint16 copySample(float sample, float factor);
};

} // namespace quillane
