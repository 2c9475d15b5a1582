/*
 * Plays one recording at a time and publishes its progress in whole bars and whole seconds.
 * toggle() finds the file and open() hands its samples to AudioPlayback; playingName_ is set only
 * when that succeeds, and the other methods take it as the sign that something plays. Meanwhile a
 * timer runs tick(), which reports progress and calls stop() once playback has ended.
 */
#include "notes/NotePlayer.h"

#include "core/QuillaneLog.h"
#include "core/RecordingStore.h"
#include "notes/PlaybackGain.h"
#include "notes/RecordingBars.h"
#include "platform/AudioFiles.h"
#include "platform/AudioPlayback.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

// The take itself, decoded into 16-bit samples (a take that needs no boost has no copy).
std::unique_ptr<QIODevice> decodedTake(const QString& path) {
    auto pcm = std::make_unique<QByteArray>();
    const bool decoded = AudioFiles::read(path, true, [&](const float* samples, qsizetype count) {
        const qsizetype start = pcm->size();
        // Two bytes a sample: after 50 samples, a chunk of 100 grows the array from 100 to 300
        // bytes, and its sample 3 lands at byte 106.
        pcm->resize(start + 2 * count);
        for (qsizetype i = 0; i < count; ++i)
            qToLittleEndian(PlaybackGain::copySample(samples[i], 1.0f), pcm->data() + start + 2 * i);
    });
    if (!decoded)
        return {};
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(*pcm);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

} // namespace

NotePlayer& NotePlayer::shared() {
    static NotePlayer* player = new NotePlayer();
    return *player;
}

NotePlayer::NotePlayer() : playback_(std::make_unique<AudioPlayback>()) {
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, &NotePlayer::tick);
}

// Defined here because the unique_ptr needs the complete AudioPlayback type to delete it.
NotePlayer::~NotePlayer() = default;

double NotePlayer::duration() const { return playingName_ ? playback_->duration() : 0; }

double NotePlayer::currentTime() const { return playingName_ ? playback_->currentTime() : 0; }

int NotePlayer::barAt(double fraction) {
    const double scaled = fraction * RecordingBars::count;
    // NaN, as from 0/0, would pass through the clamp and has no int value. Otherwise 0.5 gives bar
    // 10, while 1.0 scales to 20 and is held at 19.
    if (std::isnan(scaled))
        return 0;
    return int(std::clamp(std::trunc(scaled), 0.0, double(RecordingBars::count - 1)));
}

double NotePlayer::seekTime(double duration, int bar) {
    // In a take of 0.3 s, bar 19 would begin at 0.285 and is held at 0.28. The outer max keeps
    // takes shorter than 0.02 s at 0.
    return std::max(0.0, std::min(duration * bar / RecordingBars::count, duration - 0.02));
}

bool NotePlayer::open(const QString& playable, QString* error) {
    const bool isCopy = playable.endsWith(QStringLiteral(".wav"));
    std::unique_ptr<QIODevice> samples;
    if (isCopy) {
        auto file = std::make_unique<QFile>(playable);
        // Playback of a copy starts at byte 44, so a shorter file counts as unreadable.
        if (file->open(QIODevice::ReadOnly) && file->size() >= 44)
            samples = std::move(file);
    } else {
        samples = decodedTake(playable);
    }
    if (!samples) {
        *error = QStringLiteral("cannot read ") + QFileInfo(playable).fileName();
        return false;
    }
    return playback_->play(std::move(samples), isCopy ? 44 : 0, error);
}

void NotePlayer::toggle(const Note::Recording& recording) {
    if (playingName_ == recording.name) {
        stop();
        return;
    }
    stop();
    const std::optional<QString> path = RecordingStore::pathOf(recording.name);
    if (!path || !QFileInfo(*path).isFile()) {
        QuillaneLog::write(QStringLiteral("Recording missing: ") + recording.name);
        return;
    }
    const std::optional<QString> playable = PlaybackGain::preparedPath(recording);
    QString error;
    if (!playable || !open(*playable, &error)) {
        QuillaneLog::write(QStringLiteral("Recording could not play: ") + error);
        return;
    }
    playingName_ = recording.name;
    playedBars_ = 0;
    elapsed_ = 0;
    timer_.start();
    emit changed();
}

void NotePlayer::tick() {
    if (!playingName_ || !playback_->isPlaying()) {
        stop();
        return;
    }
    // The floor avoids a division by zero. At 3 s of 8, the bars are int(7.5) = 7.
    const double d = std::max(playback_->duration(), 0.01);
    const double now = playback_->currentTime();
    const int bars = std::min(RecordingBars::count, int(now / d * RecordingBars::count));
    const int seconds = int(now);
    // The timer fires ten times a second, but listeners hear only of a new bar or second.
    if (bars == playedBars_ && seconds == elapsed_)
        return;
    playedBars_ = bars;
    elapsed_ = seconds;
    emit changed();
}

void NotePlayer::seek(const Note::Recording& recording, double fraction) {
    if (playingName_ != recording.name)
        toggle(recording);
    // toggle() may have failed to start the take, and then there is nothing to move.
    if (playingName_ != recording.name)
        return;
    const int bar = barAt(fraction);
    // Covers a press on bar 0 of a take just started, which is there already.
    if (bar == playedBars_)
        return;
    playback_->setCurrentTime(seekTime(playback_->duration(), bar));
    playedBars_ = bar;
    elapsed_ = int(playback_->currentTime());
    emit changed();
    QuillaneLog::write(QStringLiteral("Recording seek: bar %1/20 t=%2s")
                           .arg(bar)
                           .arg(QString::asprintf("%.2f", playback_->currentTime())));
}

void NotePlayer::stop() {
    timer_.stop();
    playback_->stop();
    playingName_.reset();
    playedBars_ = 0;
    elapsed_ = 0;
    emit changed();
}

} // namespace quillane
