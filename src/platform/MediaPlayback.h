#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QVideoFrame;
class QVideoSink;

namespace quillane {

// Plays a film or a sound file once, from its start: the sound on the sound server's default
// output, a film's pictures handed out one by one. The player and its decoding threads exist
// only between play() and stop(), so a stopped playback costs nothing.
class MediaPlayback : public QObject {
    Q_OBJECT
public:
    explicit MediaPlayback(QObject* parent = nullptr);
    ~MediaPlayback() override;

    void play(const QString& path);
    void stop();

    // Whether a player is made (from play() until stop()), playing or at its end.
    bool isActive() const { return player_ != nullptr; }
    // Seconds played so far; 0 when stopped.
    double currentTime() const;

signals:
    // Each picture of a film, on this object's thread.
    void frameShown(const QImage& frame);

private:
    void showFrame(const QVideoFrame& frame);

    std::unique_ptr<QMediaPlayer> player_;
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QVideoSink> sink_;
};

} // namespace quillane
