#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QAudioSink;
class QIODevice;

namespace quillane {

// Plays 16-bit mono 44,100 Hz samples on the sound server's default output, pulled from a
// device (a WAV file past its header, or a buffer). Playback has ended once the sink has
// played all the data the device holds.
class AudioPlayback : public QObject {
    Q_OBJECT
public:
    explicit AudioPlayback(QObject* parent = nullptr);
    ~AudioPlayback() override;

    // Starts playing `samples` from its byte `dataStart` on. False, with the reason, when
    // there is no output or it refuses the stream.
    bool play(std::unique_ptr<QIODevice> samples, qint64 dataStart, QString* error = nullptr);
    void stop();

    bool isPlaying() const;
    double duration() const;
    double currentTime() const;
    // Moves playback to `seconds` (held within the data).
    void setCurrentTime(double seconds);

    static qint64 bytesFor(double seconds);

private:
    std::unique_ptr<QAudioSink> sink_;
    std::unique_ptr<QIODevice> samples_;
    qint64 dataStart_ = 0;
    double startedAt_ = 0;
    qint64 processedAtStart_ = 0;
};

} // namespace quillane
