#pragma once

#include <QString>
#include <memory>

namespace quillane {

class AacWriter;
class AudioCapture;

// The probes' recorder on the bare audio seams (no note recorder): the default input written
// straight into an AAC file on the main thread, with a clock of frames captured and a meter
// of the peak since the last reading.
class RawRecorder {
public:
    RawRecorder();
    ~RawRecorder();

    // Begins the file. False, with the reason, when it cannot.
    bool create(const QString& path, QString* error);
    // Starts or resumes recording; false when the input refuses.
    bool record();
    void pause();
    // Ends the take and finishes the file.
    void stop();

    bool isRecording() const { return recording_; }
    double currentTime() const;
    // Takes the peak heard since the last call as the meter's reading.
    void updateMeters();
    // dBFS of the last reading; -160 before any audio.
    float peakPower() const { return peakPower_; }

private:
    void arrived(const float* samples, qsizetype count);

    std::unique_ptr<AudioCapture> capture_;
    std::unique_ptr<AacWriter> writer_;
    bool recording_ = false;
    qint64 frames_ = 0;
    float peakSinceReading_ = 0;
    bool heard_ = false;
    float peakPower_ = -160;
};

} // namespace quillane
