#pragma once

#include <QObject>
#include <QString>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/WaveFile.h"

struct pa_context;
struct pa_proplist;
struct pa_stream;
struct pa_threaded_mainloop;

namespace quillane {

// Plays short WAVE files through PulseAudio's sample cache. A file is uploaded the first time it
// is played, under a name of this process's own; every play after that is one small request,
// and the server mixes the copies itself. That costs about a quarter of a millisecond of
// processor time a play, where a new stream per play cost about 8 ms.
//
// The connection and the thread that serves it ("app.quillane.sound") start with the first
// play and then stay, asleep while nothing plays. When the server goes away, plays still
// waiting are dropped and the next play connects again. The samples are removed from the
// server when the object goes.
class SoundServer : public QObject {
public:
    explicit SoundServer(QObject* parent = nullptr);
    ~SoundServer() override;

    // Starts a copy of the file (16-bit PCM WAVE) at the volume (0 to 1; NaN is 0) and returns
    // at once. A play asked while the connection or the file's upload is under way sounds once
    // they are done. Without a server, or with a file that cannot be read, nothing plays and a
    // line is logged. Call on one thread only.
    void play(const QString& file, double volume);

private:
    struct Sample {
        SoundServer* server = nullptr;
        std::string name;             // in the server's cache
        std::optional<WaveFile> wave; // from the first play until the upload is done
        pa_stream* upload = nullptr;  // while uploading
        bool uploaded = false;
        std::vector<double> waiting; // volumes of the plays asked before the upload was done
    };

    bool startLoop();
    void connectToServer();
    bool isReady() const;
    Sample& sampleFor(const QString& file);
    void await(Sample& sample, const QString& file, double volume);
    void playNow(const Sample& sample, double volume);
    void startUpload(Sample& sample);
    void writeUpload(Sample& sample);
    void uploadEnded(Sample& sample, bool done);
    void dropWaiting(Sample& sample, const char* why);
    void lostServer(const char* why);
    void removeSamples();

    static void contextChanged(pa_context* context, void* data);
    static void uploadChanged(pa_stream* stream, void* data);
    static void played(pa_context* context, uint32_t index, void* data);
    static void removed(pa_context* context, int success, void* data);

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_proplist* properties_ = nullptr;
    std::map<QString, Sample> samples_; // by file; a node stays put, so streams may point at it
    int removing_ = 0;
    // The server's absence was told; it is told again only after a connection came and went.
    bool saidNoServer_ = false;
};

} // namespace quillane
