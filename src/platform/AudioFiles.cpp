/*
 * Forwards audio encoding, reading and probing to functions looked up by name in the FFmpeg
 * module. Each lookup happens once, on first use, and its result is kept, including a null one.
 * When a function is absent, the call reports failure instead of using it.
 */
#include "platform/AudioFiles.h"

#include "platform/FFmpegModule.h"
#include "platform/LoadedModule.h"

#include <QFile>

namespace quillane {

namespace {

using CreateAac = AacWriter*(const QString& path, QString* error);
using ReadAudio = bool(const QString& path, bool mono44k, const AudioFiles::Take& take, AudioStreamInfo* info);
using ProbeAudio = bool(const QString& path, AudioStreamInfo* info);

} // namespace

std::unique_ptr<AacWriter> AudioFiles::createAac(const QString& path, QString* error) {
    static CreateAac* const create = FFmpegModule::module().function<CreateAac>("quillane_create_aac");
    if (!create) {
        if (error)
            *error = QStringLiteral("no audio encoder in this build");
        return {};
    }
    QString reason;
    // The module returns a raw pointer; from here the unique_ptr owns the writer.
    std::unique_ptr<AacWriter> writer(create(path, &reason));
    if (!writer) {
        // A failed creation may have left a partial file, so whatever stands at `path` is removed.
        QFile::remove(path);
        if (error)
            *error = reason;
    }
    return writer;
}

bool AudioFiles::read(const QString& path, bool mono44k, const Take& take, AudioStreamInfo* info) {
    static ReadAudio* const readAudio = FFmpegModule::module().function<ReadAudio>("quillane_read_audio");
    return readAudio && readAudio(path, mono44k, take, info);
}

std::optional<AudioStreamInfo> AudioFiles::probe(const QString& path) {
    static ProbeAudio* const probeAudio = FFmpegModule::module().function<ProbeAudio>("quillane_probe_audio");
    AudioStreamInfo info;
    if (!probeAudio || !probeAudio(path, &info))
        return std::nullopt;
    return info;
}

} // namespace quillane
