#include "platform/AudioFiles.h"

#include "platform/FFmpegModule.h"

#include <QFile>

namespace quillane {

namespace {

using CreateAac = AacWriter* (*)(const QString& path, QString* error);
using ReadAudio = bool (*)(const QString& path, bool mono44k, const AudioFiles::Take& take, AudioStreamInfo* info);
using ProbeAudio = bool (*)(const QString& path, AudioStreamInfo* info);

template <typename Function>
Function ffmpegFunction(const char* name) {
    return reinterpret_cast<Function>(FFmpegModule::resolve(name));
}

} // namespace

std::unique_ptr<AacWriter> AudioFiles::createAac(const QString& path, QString* error) {
    static const CreateAac create = ffmpegFunction<CreateAac>("quillane_create_aac");
    if (!create) {
        if (error)
            *error = QStringLiteral("no audio encoder in this build");
        return {};
    }
    QString reason;
    std::unique_ptr<AacWriter> writer(create(path, &reason));
    if (!writer) {
        QFile::remove(path);
        if (error)
            *error = reason;
    }
    return writer;
}

bool AudioFiles::read(const QString& path, bool mono44k, const Take& take, AudioStreamInfo* info) {
    static const ReadAudio readAudio = ffmpegFunction<ReadAudio>("quillane_read_audio");
    return readAudio && readAudio(path, mono44k, take, info);
}

std::optional<AudioStreamInfo> AudioFiles::probe(const QString& path) {
    static const ProbeAudio probeAudio = ffmpegFunction<ProbeAudio>("quillane_probe_audio");
    AudioStreamInfo info;
    if (!probeAudio || !probeAudio(path, &info))
        return std::nullopt;
    return info;
}

} // namespace quillane
