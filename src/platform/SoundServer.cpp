/*
 * Plays sound files through PulseAudio by uploading each to the server's sample cache and then
 * triggering it by name. play triggers an uploaded sample at once; otherwise the volume joins the
 * sample's waiting list. From there the callbacks carry on: contextChanged starts uploads once the
 * connection is ready, uploadChanged has the samples written, and uploadEnded plays what waited. A
 * lost connection drops the waiting plays and marks every sample as not uploaded. PulseAudio's
 * thread runs the callbacks with the loop's lock held, so play and the destructor take that lock
 * before touching samples or context.
 */
#include "platform/SoundServer.h"

#include "platform/SystemLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <pulse/pulseaudio.h>

namespace quillane {

namespace {

// How long quitting waits for the server to let go of our samples.
constexpr pa_usec_t removalWait = 1'000'000;

// NaN needs its own case because std::clamp would hand it back: every comparison with it is false.
// 1.5 becomes 1.
double clampedVolume(double volume) {
    return std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
}

std::optional<WaveFile> readWave(const QString& file) {
    QFile input(file);
    QString why;
    std::optional<WaveFile> wave;
    if (!input.open(QIODevice::ReadOnly))
        why = input.errorString();
    else
        wave = WaveFile::read(input.readAll(), &why);
    if (!wave)
        qCWarning(lineLog, "Cannot play %s: %s", qUtf8Printable(file), qUtf8Printable(why));
    return wave;
}

pa_proplist* streamProperties() {
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Quillane");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_PROCESS_ID,
                     QByteArray::number(QCoreApplication::applicationPid()).constData());
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "event");
    return properties;
}

// Lives on the stack of removeSamples, which frees the timer before it returns.
struct Deadline {
    pa_threaded_mainloop* loop = nullptr;
    bool passed = false;
};

void deadlinePassed(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* data) {
    auto* deadline = static_cast<Deadline*>(data);
    deadline->passed = true;
    pa_threaded_mainloop_signal(deadline->loop, 0);
}

} // namespace

// Nothing is connected yet: the thread and the connection wait for the first play.
SoundServer::SoundServer(QObject* parent) : QObject(parent), properties_(streamProperties()) {}

SoundServer::~SoundServer() {
    if (loop_) {
        pa_threaded_mainloop_lock(loop_);
        if (context_) {
            removeSamples();
            pa_context_disconnect(context_);
            pa_context_unref(context_);
        }
        // The lock is given up before the stop, which waits for the loop's thread; that thread may
        // need the lock to finish.
        pa_threaded_mainloop_unlock(loop_);
        pa_threaded_mainloop_stop(loop_);
        pa_threaded_mainloop_free(loop_);
    }
    pa_proplist_free(properties_);
}

void SoundServer::play(const QString& file, double volume) {
    if (!loop_ && !startLoop())
        return;
    pa_threaded_mainloop_lock(loop_);
    Sample& sample = sampleFor(file);
    if (sample.uploaded && isReady())
        playNow(sample, clampedVolume(volume));
    else
        await(sample, file, clampedVolume(volume));
    pa_threaded_mainloop_unlock(loop_);
}

bool SoundServer::startLoop() {
    loop_ = pa_threaded_mainloop_new();
    if (loop_) {
        pa_threaded_mainloop_set_name(loop_, "app.quillane.sound");
        if (pa_threaded_mainloop_start(loop_) >= 0)
            return true;
        pa_threaded_mainloop_free(loop_);
        // Back to null, so the next play tries again and the destructor does not free the loop
        // twice.
        loop_ = nullptr;
    }
    qCWarning(lineLog, "Cannot play sounds: the sound thread did not start");
    return false;
}

// A context is made anew after the last one failed: PulseAudio contexts do not reconnect.
void SoundServer::connectToServer() {
    if (context_)
        pa_context_unref(context_);
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Quillane");
    if (!context_) {
        lostServer("no connection could be made");
        return;
    }
    // Set before connecting, so that no change of state is missed.
    pa_context_set_state_callback(context_, &SoundServer::contextChanged, this);
    // A connection that fails at once has already reported it through contextChanged.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 &&
        pa_context_get_state(context_) != PA_CONTEXT_FAILED)
        lostServer(pa_strerror(pa_context_errno(context_)));
}

bool SoundServer::isReady() const {
    return context_ && pa_context_get_state(context_) == PA_CONTEXT_READY;
}

SoundServer::Sample& SoundServer::sampleFor(const QString& file) {
    auto found = samples_.find(file);
    if (found != samples_.end())
        return found->second;
    // Other programs share the server's cache: the name carries our process, and a number
    // tells apart files of the same name.
    const QString name = QStringLiteral("quillane-%1-%2-%3")
                             .arg(QCoreApplication::applicationPid())
                             .arg(samples_.size())
                             .arg(QFileInfo(file).completeBaseName());
    Sample& sample = samples_[file];
    // uploadChanged is handed only the sample and finds its way back through this pointer.
    sample.server = this;
    sample.name = name.toStdString();
    return sample;
}

void SoundServer::await(Sample& sample, const QString& file, double volume) {
    // The file is read only when its samples are not in memory. If that fails nothing is queued,
    // and the next play reads it again.
    if (!sample.wave && !(sample.wave = readWave(file)))
        return;
    sample.waiting.push_back(volume);
    // While a connection is still being made neither branch runs: contextChanged starts the upload
    // later. With an upload under way the volume just waits for uploadEnded.
    if (!context_ || !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)))
        connectToServer(); // the upload starts once the connection is ready
    else if (isReady() && !sample.upload)
        startUpload(sample);
}

void SoundServer::playNow(const Sample& sample, double volume) {
    pa_operation* operation = pa_context_play_sample_with_proplist(
        context_, sample.name.c_str(), nullptr, pa_sw_volume_from_linear(volume), properties_,
        &SoundServer::played, nullptr);
    if (operation)
        pa_operation_unref(operation);
    else
        qCWarning(lineLog, "Cannot play a sound: %s", pa_strerror(pa_context_errno(context_)));
}

void SoundServer::startUpload(Sample& sample) {
    const pa_sample_spec format{PA_SAMPLE_S16LE, uint32_t(sample.wave->rate()),
                              uint8_t(sample.wave->channels())};
    pa_stream* stream =
        pa_stream_new_with_proplist(context_, sample.name.c_str(), &format, nullptr, properties_);
    if (!stream) {
        dropWaiting(sample, pa_strerror(pa_context_errno(context_)));
        return;
    }
    sample.upload = stream;
    // The callback gets the sample's address, so the entry must not move or go while the upload
    // runs.
    pa_stream_set_state_callback(stream, &SoundServer::uploadChanged, &sample);
    if (pa_stream_connect_upload(stream, size_t(sample.wave->samples().size())) < 0)
        uploadEnded(sample, false);
}

// The whole sound goes at once; the server has asked for exactly that much.
void SoundServer::writeUpload(Sample& sample) {
    const QByteArray& samples = sample.wave->samples();
    // With no free function given, the library copies the samples, so uploadEnded may let go of
    // the wave. Finishing the upload leads to the terminated state, which uploadChanged takes as
    // success.
    if (pa_stream_write(sample.upload, samples.constData(), size_t(samples.size()), nullptr, 0,
                        PA_SEEK_RELATIVE) < 0 ||
        pa_stream_finish_upload(sample.upload) < 0)
        uploadEnded(sample, false);
}

// An upload stream ends once the server holds the sample, or fails; it also ends, unfinished,
// when the connection does, which lostServer has dealt with.
void SoundServer::uploadEnded(Sample& sample, bool done) {
    // Cleared first, so that the disconnect below does not call back into uploadChanged for the
    // same stream.
    pa_stream_set_state_callback(sample.upload, nullptr, nullptr);
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(sample.upload)))
        pa_stream_disconnect(sample.upload);
    pa_stream_unref(sample.upload);
    sample.upload = nullptr;
    if (!isReady())
        return;
    if (!done) {
        dropWaiting(sample, pa_strerror(pa_context_errno(context_)));
        return;
    }
    sample.uploaded = true;
    // The server has the samples now, so our copy can go. After a lost connection await reads the
    // file again.
    sample.wave.reset();
    // Each waiting play sounds, with its own volume: three plays during the upload give three
    // sounds now.
    for (const double volume : sample.waiting)
        playNow(sample, volume);
    sample.waiting.clear();
}

void SoundServer::dropWaiting(Sample& sample, const char* why) {
    qCWarning(lineLog, "Cannot upload the sound %s: %s; plays dropped: %d", sample.name.c_str(),
              why, int(sample.waiting.size()));
    sample.waiting.clear();
    sample.wave.reset();
}

// What the server held is no longer ours to use: a new connection uploads again.
void SoundServer::lostServer(const char* why) {
    int dropped = 0;
    // An upload under way keeps its stream here; uploadEnded releases it when the stream itself
    // ends.
    for (auto& [file, sample] : samples_) {
        dropped += int(sample.waiting.size());
        sample.waiting.clear();
        sample.wave.reset();
        sample.uploaded = false;
    }
    // Said once while the server stays away: every play tries again and would say it again.
    if (why && !saidNoServer_)
        qCWarning(lineLog, "No sound server (%s); sounds are not played until one answers", why);
    else if (why)
        qCDebug(lineDebugLog, "No sound server (%s); plays dropped: %d", why, dropped);
    else if (dropped > 0)
        qCInfo(lineLog, "Sound connection closed; plays dropped: %d", dropped);
    // A null reason, a connection closed in order, does not count as having said it.
    // contextChanged resets the mark once a server answers.
    saidNoServer_ = saidNoServer_ || why;
}

// Removes every sample of ours from the server's cache (an upload under way is finished or
// dropped by the server before the removal comes in), waiting a second at most.
void SoundServer::removeSamples() {
    if (!isReady())
        return;
    for (auto& [file, sample] : samples_) {
        if (!sample.uploaded && !sample.upload)
            continue;
        if (pa_operation* operation = pa_context_remove_sample(context_, sample.name.c_str(),
                                                               &SoundServer::removed, this)) {
            pa_operation_unref(operation);
            // Counting after the call is early enough: this thread holds the lock, so removed
            // cannot run before the wait below.
            ++removing_;
        }
    }
    if (removing_ == 0)
        return;
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    Deadline deadline{loop_};
    struct timeval when;
    pa_timeval_add(pa_gettimeofday(&when), removalWait);
    pa_time_event* timer = api->time_new(api, &when, deadlinePassed, &deadline);
    // The wait gives up the lock while it sleeps, which lets the callbacks run. Any signal ends
    // it, so all three conditions are tested again: removals left, time left, connection still
    // there.
    while (removing_ > 0 && !deadline.passed && isReady())
        pa_threaded_mainloop_wait(loop_);
    api->time_free(timer);
}

void SoundServer::contextChanged(pa_context* context, void* data) {
    auto* server = static_cast<SoundServer*>(data);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        server->saidNoServer_ = false;
        for (auto& [file, sample] : server->samples_) {
            // Plays that came in before the connection was ready start their uploads here.
            if (!sample.waiting.empty() && !sample.upload)
                server->startUpload(sample);
        }
        break;
    case PA_CONTEXT_FAILED:
        server->lostServer(pa_strerror(pa_context_errno(context)));
        break;
    case PA_CONTEXT_TERMINATED:
        // Also reached from the destructor's own disconnect, hence no reason is given.
        server->lostServer(nullptr);
        break;
    default:
        break;
    }
    // Wakes removeSamples, which must stop waiting when the connection goes.
    pa_threaded_mainloop_signal(server->loop_, 0);
}

void SoundServer::uploadChanged(pa_stream* stream, void* data) {
    auto& sample = *static_cast<Sample*>(data);
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        sample.server->writeUpload(sample);
        break;
    case PA_STREAM_TERMINATED:
        sample.server->uploadEnded(sample, true);
        break;
    case PA_STREAM_FAILED:
        sample.server->uploadEnded(sample, false);
        break;
    default:
        break;
    }
}

void SoundServer::played(pa_context* context, uint32_t index, void*) {
    if (index == PA_INVALID_INDEX)
        qCWarning(lineLog, "A sound did not play: %s", pa_strerror(pa_context_errno(context)));
}

void SoundServer::removed(pa_context*, int, void* data) {
    auto* server = static_cast<SoundServer*>(data);
    // Counts answers, not successes: a removal the server turns down must end the wait too.
    --server->removing_;
    pa_threaded_mainloop_signal(server->loop_, 0);
}

} // namespace quillane
