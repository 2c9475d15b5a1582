#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace quillane {

// Writes one mono AAC take into an ".m4a" file, sample by sample. Not thread-safe: one thread
// at a time (the recorder keeps it on its encoding queue).
class AacWriter {
public:
    virtual ~AacWriter() = default;
    // Float samples at AudioFiles::rate, one channel. False once anything failed.
    virtual bool append(const float* samples, qsizetype count) = 0;
    // Flushes the encoder and writes the file's index. False when the file is not whole.
    virtual bool finish() = 0;
    // What failed, empty while nothing did.
    virtual QString error() const = 0;
};

// What a file's first audio stream holds.
struct AudioStreamInfo {
    int rate = 0;
    int channels = 0;
    double seconds = 0;
};

// Audio files through FFmpeg, which is loaded (as a module of its own) on first use.
// Every call works on objects of its own, so it may run on any thread.
class AudioFiles {
public:
    static constexpr int rate = 44100;

    // A new AAC file at 44,100 Hz, one channel, about 64 kbit/s, in the MPEG-4 container
    // FFmpeg calls "ipod". None, with the reason, when the file cannot be begun.
    static std::unique_ptr<AacWriter> createAac(const QString& path, QString* error = nullptr);

    // Hands the file's first audio stream to `take` in float chunks, in order: mono at 44,100 Hz
    // when `mono44k`, else interleaved in the file's own rate and channels. False when the file
    // has no audio that decodes (what was handed over so far stays handed over).
    using Take = std::function<void(const float* samples, qsizetype count)>;
    static bool read(const QString& path, bool mono44k, const Take& take, AudioStreamInfo* info = nullptr);

    // Rate, channels and length of the first audio stream; none without one.
    static std::optional<AudioStreamInfo> probe(const QString& path);
};

} // namespace quillane
