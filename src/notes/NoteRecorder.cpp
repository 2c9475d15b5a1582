/*
 * Records one voice take at a time into a file and publishes its state, elapsed seconds and level
 * bars. start() asks for the microphone and begin() then sets up capture, file and clock. From
 * there audio arrives in pacer_, and each meter tick has releaseDue() pass on what the clock says
 * is due, to be written on queue_. stop() drains the rest, waits for the file to be closed and
 * returns the take, while cancel() closes and discards it.
 */
#include "notes/NoteRecorder.h"

#include "core/Localization.h"
#include "core/QuillaneLog.h"
#include "core/RecordingStore.h"
#include "notes/MicrophonePermission.h"
#include "notes/RecordingBars.h"
#include "platform/AudioCapture.h"
#include "platform/AudioFiles.h"
#include "platform/SerialQueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QUuid>
#include <cmath>
#include <future>
#include <vector>

namespace quillane {

namespace {

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

QString listText(const QList<int>& values) {
    QStringList parts;
    for (int value : values)
        parts.append(QString::number(value));
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

NoteRecorder& NoteRecorder::shared() {
    static NoteRecorder* recorder = new NoteRecorder();
    return *recorder;
}

NoteRecorder::NoteRecorder()
    : queue_(std::make_unique<SerialQueue>(QStringLiteral("app.quillane.recorder"), QThread::NormalPriority)) {
    meter_.setInterval(100);
    // Each tick adds at most one level reading, so even ticks keep the readings evenly spaced in
    // time.
    meter_.setTimerType(Qt::PreciseTimer);
    connect(&meter_, &QTimer::timeout, this, &NoteRecorder::sample);
}

NoteRecorder::~NoteRecorder() = default;

double NoteRecorder::currentTime() const { return isRecording_ ? clock_.seconds() : 0; }

// The length of the audio handed to the writer, counted in samples, whereas currentTime() goes by
// the clock.
double NoteRecorder::heldTime() const { return double(pacer_.released()) / AudioFiles::rate; }

int NoteRecorder::wholeSeconds(double seconds) {
    // Halves round up and nothing rounds to zero: 2.5 gives 3 and 0.3 gives 1.
    return std::max(1, int(std::round(seconds)));
}

void NoteRecorder::start(std::function<void(bool ok)> done) {
    if (isRecording_) {
        // Answered from the event loop, so the callback does not run before start() has returned.
        if (done)
            QTimer::singleShot(0, this, [done] { done(true); });
        return;
    }
    if (done)
        waiting_.append(std::move(done));
    // A call made while an earlier one is still starting has just joined waiting_ and gets the
    // same answer, without asking for permission twice.
    if (starting_)
        return;
    starting_ = true;
    setLastError(std::nullopt);
    MicrophonePermission::request([this](bool granted) { permissionAnswered(granted); });
}

void NoteRecorder::permissionAnswered(bool granted) {
    if (!granted) {
        setLastError(Localization::string(QStringLiteral("Microphone denied")));
        finishStarting(false);
        return;
    }
    QuillaneLog::write(QStringLiteral("Recording starting: main=") +
                       boolText(QThread::currentThread() == QCoreApplication::instance()->thread()));
    QString error;
    if (!begin(&error)) {
        failStart(error);
        finishStarting(false);
        return;
    }
    finishStarting(true);
}

void NoteRecorder::finishStarting(bool ok) {
    starting_ = false;
    // The list is emptied and starting_ cleared before any callback runs, so a callback may call
    // start() again without disturbing this loop.
    const QList<std::function<void(bool)>> waiting = std::exchange(waiting_, {});
    for (const auto& done : waiting)
        done(ok);
}

void NoteRecorder::failStart(const QString& reason) {
    // The exact reason goes to the log only; lastError_ gets a general, translated message.
    QuillaneLog::write(QStringLiteral("Recording could not start: ") + reason);
    setLastError(Localization::string(QStringLiteral("Recording failed")));
}

bool NoteRecorder::begin(QString* error) {
    if (!RecordingStore::prepare(error))
        return false;
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".m4a");
    const QString path = *RecordingStore::pathOf(name);
    auto capture = std::make_unique<AudioCapture>(
        [this](const float* samples, qsizetype count) { arrived(samples, count); });
    // The input is started before the file is created, so a failure here leaves no file to
    // discard. Audio that arrives before setRecording() below is dropped by arrived().
    if (!capture->start(error))
        return false;
    std::unique_ptr<AacWriter> writer = AudioFiles::createAac(path, error);
    if (!writer) {
        capture->stop();
        RecordingStore::discard(name);
        return false;
    }
    // Members are touched only from here on, when both input and file are ready, so a failed start
    // leaves the recorder's state as it was.
    capture_ = std::move(capture);
    writer_ = std::move(writer);
    // A new flag for each take: queued writes hold the flag they were given, so they cannot mark a
    // later take as failed.
    writeFailed_ = std::make_shared<std::atomic<bool>>(false);
    currentName_ = name;
    samples_.clear();
    pacer_.clear();
    clock_.start();
    heardSinceTick_ = false;
    peakSinceTick_ = 0;
    lastPeak_.reset();
    setElapsed(0);
    setLevels(RecordingBars::from({}));
    setRecording(true, false);
    armMeter();
    return true;
}

void NoteRecorder::arrived(const float* samples, qsizetype count) {
    if (!isRecording_ || !writer_)
        return;
    // The extra argument is given only during a pause, when capture goes on running and still
    // delivers audio.
    pacer_.add(samples, count, isPaused_ ? std::optional<qint64>(clock_.frames()) : std::nullopt);
}

void NoteRecorder::releaseDue() {
    if (!writer_)
        return;
    // Shared so that the samples live until the queued write has run, after this method has
    // returned.
    auto chunk = std::make_shared<std::vector<float>>(pacer_.release(clock_.frames()));
    if (chunk->empty())
        return;
    // The peak is taken from what goes to the file, so the meter shows what is recorded.
    for (float value : *chunk)
        peakSinceTick_ = std::max(peakSinceTick_, std::fabs(value));
    heardSinceTick_ = true;
    // The job holds its own writer, flag and samples and uses no member of the recorder. A failed
    // write shows only in the flag, which closeWriter() reads at the end.
    queue_->async([writer = writer_, failed = writeFailed_, chunk] {
        if (!writer->append(chunk->data(), qsizetype(chunk->size())))
            failed->store(true);
    });
}

void NoteRecorder::drainCapture() {
    // A microphone hands its audio over a fragment late; a source that is gone never will.
    constexpr qint64 patienceMs = 250;
    QElapsedTimer waited;
    waited.start();
    // Blocks the caller, in steps of 5 ms, until released and waiting samples together reach the
    // clock's count or the patience runs out. stop() pauses the clock beforehand, so that the
    // count to reach does not run ahead of the wait.
    for (;;) {
        capture_->readAvailable();
        if (pacer_.released() + pacer_.waiting() >= clock_.frames() || waited.elapsed() >= patienceMs)
            break;
        QThread::msleep(5);
    }
    releaseDue();
}

void NoteRecorder::armMeter() { meter_.start(); }

void NoteRecorder::sample() {
    if (!isRecording_ || isPaused_)
        return;
    releaseDue();
    // A tick the input gave nothing for (it was late) reads the last peak again.
    if (heardSinceTick_) {
        // A peak of 0.5 gives about -6 dB and 1.0 gives 0. Silence is set apart because the
        // logarithm of 0 is not a usable number.
        lastPeak_ = peakSinceTick_ > 0 ? float(20.0 * std::log10(double(peakSinceTick_)))
                                       : -std::numeric_limits<float>::infinity();
        heardSinceTick_ = false;
        peakSinceTick_ = 0;
    }
    setElapsed(int(currentTime()));
    // Until the first audio has come there is no peak to repeat, so the seconds advance without
    // adding a reading.
    if (!lastPeak_)
        return;
    const std::optional<int> level = RecordingBars::reading(*lastPeak_);
    if (!level)
        return;
    samples_.append(*level);
    setLevels(RecordingBars::from(samples_));
    if (samples_.size() % 10 == 0)
        QuillaneLog::write(QStringLiteral("Recording meter: t=%1s db=%2 samples=%3 lastBar=%4")
                               .arg(elapsed_)
                               .arg(QString::asprintf("%.1f", double(*lastPeak_)))
                               .arg(samples_.size())
                               .arg(levels_.isEmpty() ? 0 : levels_.last()));
}

// Only the meter and the clock halt. The capture, the open file and the readings stay, so that
// resume() carries on the same take.
void NoteRecorder::pause() {
    if (!isRecording_ || isPaused_)
        return;
    meter_.stop();
    clock_.pause();
    setRecording(true, true);
    QuillaneLog::write(QStringLiteral("Recording paused: t=%1s samples=%2").arg(elapsed_).arg(samples_.size()));
}

void NoteRecorder::resume() {
    // If the input has stopped running meanwhile, the take stays paused and can still be ended
    // with stop().
    if (!isRecording_ || !isPaused_ || !capture_ || !capture_->isRunning())
        return;
    heardSinceTick_ = false;
    peakSinceTick_ = 0;
    clock_.resume();
    setRecording(true, false);
    armMeter();
    QuillaneLog::write(QStringLiteral("Recording resumed: t=%1s samples=%2").arg(elapsed_).arg(samples_.size()));
}

// Returns true only for a file that was meant to be kept, had no failed write and was finished. It
// waits for its job on queue_, so it must not be called from that queue.
bool NoteRecorder::closeWriter(bool finish) {
    if (!writer_)
        return false;
    std::promise<bool> closed;
    std::future<bool> answer = closed.get_future();
    // The job queues up behind the pending writes, so it sees their failures. Taking the writer
    // out of writer_ also makes arrived() and releaseDue() ignore later calls. The reference to
    // the promise holds because get() below waits for the job.
    queue_->async([writer = std::exchange(writer_, {}), failed = writeFailed_, finish, &closed]() mutable {
        const bool whole = finish && !failed->load() && writer->finish();
        if (finish && !whole)
            QuillaneLog::write(QStringLiteral("Recording could not be written: ") + writer->error());
        // The writer is let go before the answer is given, so the caller checks or discards the
        // file only after that.
        writer.reset();
        closed.set_value(whole);
    });
    return answer.get();
}

std::optional<Note::Recording> NoteRecorder::stop() {
    if (!isRecording_ || !capture_ || !currentName_)
        return std::nullopt;
    // The order matters: the clock is paused to fix the length, the drain needs the capture still
    // open and isRecording_ still true, and the writer closes only after the last samples are
    // queued.
    meter_.stop();
    clock_.pause();
    drainCapture();
    capture_->stop();
    capture_.reset();
    // Taken after the drain, so it counts the last samples as well.
    const double t = heldTime();
    const int seconds = wholeSeconds(t);
    const bool whole = closeWriter(true);
    const QList<int> bars = RecordingBars::from(samples_);
    QuillaneLog::write(QStringLiteral("Recording stopped: currentTime=%1s seconds=%2 samples=%3 bars=%4")
                           .arg(QString::asprintf("%.2f", t))
                           .arg(seconds)
                           .arg(samples_.size())
                           .arg(listText(bars)));
    const QString name = *std::exchange(currentName_, std::nullopt);
    // The state changes before the result is judged, so the recorder is out of the take whether it
    // succeeded or failed.
    setRecording(false, false);
    if (!whole || !QFileInfo::exists(*RecordingStore::pathOf(name))) {
        RecordingStore::discard(name);
        setLastError(Localization::string(QStringLiteral("Recording failed")));
        return std::nullopt;
    }
    return Note::Recording{name, seconds, bars};
}

// Each step copes with its part being absent, so it can be called with no take running. The file
// is discarded only after closeWriter() has waited for the pending writes.
void NoteRecorder::cancel() {
    meter_.stop();
    if (capture_)
        capture_->stop();
    capture_.reset();
    closeWriter(false);
    if (const std::optional<QString> name = std::exchange(currentName_, std::nullopt))
        RecordingStore::discard(*name);
    setRecording(false, false);
    samples_.clear();
    pacer_.clear();
    setLevels({});
    setElapsed(0);
}

void NoteRecorder::setRecording(bool recording, bool paused) {
    // Each flag signals only its own change, so pausing emits isPausedChanged alone. When both
    // change, listeners of isRecordingChanged still see the old isPaused_.
    if (isRecording_ != recording) {
        isRecording_ = recording;
        emit isRecordingChanged();
    }
    if (isPaused_ != paused) {
        isPaused_ = paused;
        emit isPausedChanged();
    }
}

void NoteRecorder::setElapsed(int seconds) {
    if (elapsed_ == seconds)
        return;
    elapsed_ = seconds;
    emit elapsedChanged();
}

void NoteRecorder::setLevels(QList<int> levels) {
    // Equal bars emit nothing, so a reading that leaves the picture unchanged causes no repaint.
    if (levels_ == levels)
        return;
    levels_ = std::move(levels);
    emit levelsChanged();
}

void NoteRecorder::setLastError(std::optional<QString> error) {
    if (lastError_ == error)
        return;
    lastError_ = std::move(error);
    emit lastErrorChanged();
}

} // namespace quillane
