#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace quillane {

// The samples of a WAVE file of 16-bit PCM: the format as its "fmt " chunk gives it and the
// bytes of its "data" chunk as stored (little-endian, channels interleaved).
class WaveFile {
public:
    // Nullopt, with the reason in `why`, when the bytes are no RIFF WAVE, lack either chunk,
    // or hold anything but whole frames of 16-bit PCM.
    static std::optional<WaveFile> read(const QByteArray& bytes, QString* why);

    int channels() const { return channels_; }
    int rate() const { return rate_; }
    const QByteArray& samples() const { return samples_; }
    // Samples per channel.
    qsizetype frames() const { return samples_.size() / (2 * channels_); }

private:
    int channels_ = 0;
    int rate_ = 0;
    QByteArray samples_;
};

} // namespace quillane
