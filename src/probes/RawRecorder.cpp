/*
 * Samples flow from the capture's callback into the AAC writer, and the frame count and running
 * peak advance only while a writer exists and recording is on, so create has to succeed before
 * record can.
 */
#include "probes/RawRecorder.h"

#include "platform/AudioCapture.h"
#include "platform/AudioFiles.h"

#include <algorithm>
#include <cmath>

namespace quillane {

RawRecorder::RawRecorder()
    : capture_(std::make_unique<AudioCapture>([this](const float* samples, qsizetype count) { arrived(samples, count); })) {}

RawRecorder::~RawRecorder() { stop(); }

bool RawRecorder::create(const QString& path, QString* error) {
    writer_ = AudioFiles::createAac(path, error);
    return writer_ != nullptr;
}

bool RawRecorder::record() {
    if (!writer_)
        return false;
    // Pausing leaves the input running, so resuming skips the start; samples that arrive in
    // between are dropped and the clock stands still.
    if (!capture_->isRunning() && !capture_->start())
        return false;
    recording_ = true;
    return true;
}

void RawRecorder::pause() { recording_ = false; }

void RawRecorder::stop() {
    capture_->stop(); // hands over what the input still holds, while it still counts
    recording_ = false;
    if (writer_)
        writer_->finish();
    writer_.reset();
}

double RawRecorder::currentTime() const { return double(frames_) / AudioFiles::rate; }

void RawRecorder::updateMeters() {
    // A peak of 0.5 reads about -6 dB and pure silence -160; with no samples since the last call
    // the old reading stays.
    if (heard_)
        peakPower_ = peakSinceReading_ > 0 ? float(20.0 * std::log10(double(peakSinceReading_))) : -160.0f;
    heard_ = false;
    peakSinceReading_ = 0;
}

void RawRecorder::arrived(const float* samples, qsizetype count) {
    if (!recording_ || !writer_)
        return;
    frames_ += count;
    for (qsizetype i = 0; i < count; ++i)
        peakSinceReading_ = std::max(peakSinceReading_, std::fabs(samples[i]));
    heard_ = true;
    writer_->append(samples, count);
}

} // namespace quillane
