#pragma once

#include "core/Note.h"
#include "notes/TakeClock.h"
#include "notes/TakePacer.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace quillane {

class AacWriter;
class AudioCapture;
class SerialQueue;

// The one recorder of voice takes: asks for the microphone, records one take at a time into
// a new AAC file in the recordings folder, meters the input ten times a second, pauses and
// resumes, and hands the finished take over on stop.
//
// The take's clock is the time recorded (it stands still while paused). Captured audio waits in
// a `TakePacer` and each meter tick writes what the clock has reached, so the wave and the file
// follow the clock even when the input hands its audio over in long bursts; stop first drains
// what the input still holds for the time before it. The seconds handed over are the file's.
// Encoding runs on the queue "app.quillane.recorder"; state and meter stay on the main thread.
class NoteRecorder : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
    Q_PROPERTY(int elapsed READ elapsed NOTIFY elapsedChanged)
    Q_PROPERTY(QList<int> levels READ levels NOTIFY levelsChanged)
    Q_PROPERTY(std::optional<QString> lastError READ lastError NOTIFY lastErrorChanged)
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY isPausedChanged)
public:
    static NoteRecorder& shared();
    ~NoteRecorder() override;

    bool isRecording() const { return isRecording_; }
    int elapsed() const { return elapsed_; }
    const QList<int>& levels() const { return levels_; }
    const std::optional<QString>& lastError() const { return lastError_; }
    bool isPaused() const { return isPaused_; }
    // The accepted level samples of the open take.
    qsizetype sampleCount() const { return samples_.size(); }
    // Seconds recorded in the open take (paused time left out).
    double currentTime() const;
    // Seconds of audio written into the open take so far.
    double heldTime() const;

    // Opens a new take and answers (on a later turn of the event loop, or at once when a take
    // is already open) whether recording runs. A start while another is waiting for the
    // microphone joins that one.
    void start(std::function<void(bool ok)> done = {});
    void pause();
    void resume();
    // Closes the open take and hands it over; none (with "Recording failed") when its file
    // could not be written whole, which is then deleted.
    std::optional<Note::Recording> stop();
    // Abandons the open take and deletes its file.
    void cancel();

    // A take's length in whole seconds: halves away from zero, at least 1.
    static int wholeSeconds(double seconds);

signals:
    void isRecordingChanged();
    void elapsedChanged();
    void levelsChanged();
    void lastErrorChanged();
    void isPausedChanged();

private:
    NoteRecorder();
    void permissionAnswered(bool granted);
    bool begin(QString* error);
    void finishStarting(bool ok);
    void arrived(const float* samples, qsizetype count);
    void sample();
    // Writes the audio the clock has reached, noting its peak for the meter.
    void releaseDue();
    // Waits a little for audio of the time before now that the input has not handed over yet.
    void drainCapture();
    void armMeter();
    // Waits for the encoding queue; true when the writer finished the file whole.
    bool closeWriter(bool finish);
    void setRecording(bool recording, bool paused);
    void setElapsed(int seconds);
    void setLevels(QList<int> levels);
    void setLastError(std::optional<QString> error);
    void failStart(const QString& reason);

    std::unique_ptr<SerialQueue> queue_;
    std::unique_ptr<AudioCapture> capture_;
    std::shared_ptr<AacWriter> writer_;
    std::shared_ptr<std::atomic<bool>> writeFailed_;
    QTimer meter_;
    std::optional<QString> currentName_;
    QList<int> samples_;
    TakeClock clock_;
    TakePacer pacer_;
    float peakSinceTick_ = 0;
    bool heardSinceTick_ = false;
    std::optional<float> lastPeak_;
    bool starting_ = false;
    QList<std::function<void(bool)>> waiting_;

    bool isRecording_ = false;
    int elapsed_ = 0;
    QList<int> levels_;
    std::optional<QString> lastError_;
    bool isPaused_ = false;
};

} // namespace quillane
