#include "platform/MediaPlayback.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace quillane {

namespace {

// Qt 6.4 would pick its GStreamer engine, which cannot decode without plugins Debian leaves
// out; its FFmpeg engine uses the libraries already here. Read once, when the first player
// is made, and left alone when the user chose an engine.
void chooseEngine() {
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

} // namespace

MediaPlayback::MediaPlayback(QObject* parent) : QObject(parent) {}

MediaPlayback::~MediaPlayback() { stop(); }

void MediaPlayback::play(const QString& path) {
    stop();
    chooseEngine();
    player_ = std::make_unique<QMediaPlayer>();
    output_ = std::make_unique<QAudioOutput>();
    sink_ = std::make_unique<QVideoSink>();
    player_->setAudioOutput(output_.get());
    player_->setVideoSink(sink_.get());
    // Frames arrive on the decoder's thread; this object turns them into pictures on its own.
    connect(sink_.get(), &QVideoSink::videoFrameChanged, this, &MediaPlayback::showFrame, Qt::QueuedConnection);
    player_->setSource(QUrl::fromLocalFile(path));
    player_->play();
}

void MediaPlayback::stop() {
    if (player_)
        player_->stop();
    player_.reset();
    sink_.reset();
    output_.reset();
}

double MediaPlayback::currentTime() const { return player_ ? double(player_->position()) / 1000.0 : 0.0; }

void MediaPlayback::showFrame(const QVideoFrame& frame) {
    if (!player_)
        return;
    const QImage picture = frame.toImage();
    if (!picture.isNull())
        emit frameShown(picture);
}

} // namespace quillane
