/*
 * Streams PCM from a QIODevice into a QAudioSink in pull mode, the sink reading the device as it
 * needs data. play() keeps both and stop() drops both, so the other calls take a missing sink or
 * device as nothing playing. The position is reckoned from a base time plus the time the sink has
 * processed since, and a seek moves that base.
 */
#include "platform/AudioPlayback.h"

#include "platform/AudioFiles.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <algorithm>

namespace quillane {

namespace {
// One Int16 sample on a single channel, so this is also the size of a frame.
constexpr int bytesPerSample = 2;
}

AudioPlayback::AudioPlayback(QObject* parent) : QObject(parent) {}

AudioPlayback::~AudioPlayback() { stop(); }

bool AudioPlayback::play(std::unique_ptr<QIODevice> samples, qint64 dataStart, QString* error) {
    stop();
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull()) {
        if (error)
            *error = QStringLiteral("no audio output (is a sound server running?)");
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(AudioFiles::rate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    samples_ = std::move(samples);
    dataStart_ = dataStart;
    samples_->seek(dataStart_);
    sink_ = std::make_unique<QAudioSink>(output, format);
    startedAt_ = 0;
    processedAtStart_ = 0;
    sink_->start(samples_.get());
    if (sink_->error() != QAudio::NoError && sink_->error() != QAudio::UnderrunError) {
        if (error)
            *error = QStringLiteral("the output \"%1\" refused to play (error %2)")
                         .arg(output.description())
                         .arg(int(sink_->error()));
        stop();
        return false;
    }
    return true;
}

void AudioPlayback::stop() {
    if (sink_)
        sink_->stop();
    // The sink goes before the device it pulls from.
    sink_.reset();
    samples_.reset();
}

bool AudioPlayback::isPlaying() const {
    if (!sink_)
        return false;
    const QAudio::State state = sink_->state();
    if (state == QAudio::StoppedState)
        return false;
    // Idle with the data all read: the sink has played everything it was given.
    return !(state == QAudio::IdleState && samples_->atEnd());
}

double AudioPlayback::duration() const {
    if (!samples_)
        return 0;
    return double(std::max<qint64>(0, samples_->size() - dataStart_)) / bytesPerSample / AudioFiles::rate;
}

double AudioPlayback::currentTime() const {
    if (!sink_)
        return 0;
    // The sink's count runs on across seeks, so what it had reached at the last one is taken off.
    const double played = double(sink_->processedUSecs() - processedAtStart_) / 1e6;
    return std::clamp(startedAt_ + played, 0.0, duration());
}

void AudioPlayback::setCurrentTime(double seconds) {
    if (!sink_)
        return;
    const double held = std::clamp(seconds, 0.0, duration());
    samples_->seek(dataStart_ + bytesFor(held));
    startedAt_ = held;
    processedAtStart_ = sink_->processedUSecs();
}

// Cuts to whole samples before turning to bytes, so the offset cannot split a sample: 1.5 s is
// 66,150 samples or byte 132,300, and 0.00002 s is 0.882 samples, hence byte 0.
qint64 AudioPlayback::bytesFor(double seconds) {
    return qint64(seconds * AudioFiles::rate) * bytesPerSample;
}

} // namespace quillane
