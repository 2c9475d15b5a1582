/*
 * Records from the default audio input and passes the samples to a callback in whole floats. A
 * timer drives the reading while a source is open, and the same read routine can be called
 * directly for an immediate hand-over. Stopping drains the input once more before closing it, and
 * both restarting and destruction go through that stop. The existence of the source object is what
 * marks the capture as running.
 */
#include "platform/AudioCapture.h"

#include "platform/AudioFiles.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>

namespace quillane {

AudioCapture::AudioCapture(Arrived arrived, QObject* parent) : QObject(parent), arrived_(std::move(arrived)) {
    poll_.setInterval(pollInterval);
    connect(&poll_, &QTimer::timeout, this, &AudioCapture::readAvailable);
}

AudioCapture::~AudioCapture() { stop(); }

bool AudioCapture::start(QString* error) {
    stop();
    const QAudioDevice input = QMediaDevices::defaultAudioInput();
    if (input.isNull()) {
        if (error)
            *error = QStringLiteral("no audio input (is a sound server running?)");
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(AudioFiles::rate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Float);
    source_ = std::make_unique<QAudioSource>(input, format);
    // Fragments of one poll's length, where the source lets the server choose them that small.
    source_->setBufferSize(AudioFiles::rate * int(sizeof(float)) * pollInterval / 1000);
    device_ = source_->start();
    if (!device_ || source_->error() != QAudio::NoError) {
        if (error)
            *error = QStringLiteral("the input \"%1\" refused to record (error %2)")
                         .arg(input.description())
                         .arg(int(source_->error()));
        // Dropping the source keeps isRunning() false after a failed start.
        source_.reset();
        device_ = nullptr;
        return false;
    }
    poll_.start();
    return true;
}

void AudioCapture::stop() {
    if (!source_)
        return;
    // Must come before the source is stopped, while the device can still be read. The callback can
    // therefore run inside stop(), and so inside start() and the destructor.
    readAvailable();
    poll_.stop();
    source_->stop();
    source_.reset();
    device_ = nullptr;
    leftover_.clear();
}

bool AudioCapture::isRunning() const { return source_ != nullptr; }

void AudioCapture::readAvailable() {
    if (!device_)
        return;
    QByteArray bytes = leftover_ + device_->readAll();
    // Rounds down to whole samples: of 10 bytes, 8 are handed over and 2 wait in leftover_ for the
    // next read.
    const qsizetype whole = bytes.size() / qsizetype(sizeof(float)) * qsizetype(sizeof(float));
    leftover_ = bytes.mid(whole);
    if (whole > 0 && arrived_)
        arrived_(reinterpret_cast<const float*>(bytes.constData()), whole / qsizetype(sizeof(float)));
}

int AudioCapture::inputCount() { return int(QMediaDevices::audioInputs().size()); }

QString AudioCapture::defaultInputDescription() {
    const QAudioDevice input = QMediaDevices::defaultAudioInput();
    return input.isNull() ? QString() : input.description();
}

QStringList AudioCapture::inputDescriptions() {
    QStringList names;
    for (const QAudioDevice& device : QMediaDevices::audioInputs())
        names.append(device.description());
    return names;
}

} // namespace quillane
