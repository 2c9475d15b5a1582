#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class QAudioSource;
class QIODevice;

namespace quillane {

// The default audio input of the sound server, read as 44,100 Hz mono float samples. Samples
// are handed over on the main thread, read every `pollInterval` ms: Qt's PulseAudio input only
// says "ready" once per fragment the server grants, and a source with a fixed latency (the
// test session's tone: 2 s) grants its whole latency whatever buffer size is asked for.
class AudioCapture : public QObject {
    Q_OBJECT
public:
    using Arrived = std::function<void(const float* samples, qsizetype count)>;

    explicit AudioCapture(Arrived arrived, QObject* parent = nullptr);
    ~AudioCapture() override;

    // Opens the default input. False, with the reason, when there is no sound server, no
    // input, or the input refuses the stream.
    bool start(QString* error = nullptr);
    // Hands over what the server holds, then closes the input.
    void stop();
    // Hands over at once what the server holds now.
    void readAvailable();
    bool isRunning() const;

    // How many audio inputs the sound server offers, and the default one's description
    // (empty when there is none).
    static int inputCount();
    static QString defaultInputDescription();
    static QStringList inputDescriptions();

    static constexpr int pollInterval = 20;

private:
    Arrived arrived_;
    std::unique_ptr<QAudioSource> source_;
    QIODevice* device_ = nullptr;
    QByteArray leftover_;
    QTimer poll_;
};

} // namespace quillane
