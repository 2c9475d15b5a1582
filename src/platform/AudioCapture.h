#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QAudioSource;
class QIODevice;

namespace quillane {

// The default audio input of the sound server, read as 44,100 Hz mono float samples. Samples
// are handed over on the main thread as the server delivers them (often in bursts).
class AudioCapture : public QObject {
    Q_OBJECT
public:
    using Arrived = std::function<void(const float* samples, qsizetype count)>;

    explicit AudioCapture(Arrived arrived, QObject* parent = nullptr);
    ~AudioCapture() override;

    // Opens the default input. False, with the reason, when there is no sound server, no
    // input, or the input refuses the stream.
    bool start(QString* error = nullptr);
    void stop();
    bool isRunning() const;

    // How many audio inputs the sound server offers, and the default one's description
    // (empty when there is none).
    static int inputCount();
    static QString defaultInputDescription();
    static QStringList inputDescriptions();

private:
    void readAvailable();

    Arrived arrived_;
    std::unique_ptr<QAudioSource> source_;
    QIODevice* device_ = nullptr;
    QByteArray leftover_;
};

} // namespace quillane
