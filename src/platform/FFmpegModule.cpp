#include "platform/FFmpegModule.h"

#include "platform/LoadedModule.h"

namespace quillane {

void* FFmpegModule::resolve(const char* name) {
    static LoadedModule module(QStringLiteral("libquillane_ffmpeg.so"), QStringLiteral(QUILLANE_FFMPEG_MODULE));
    return module.resolve(name);
}

} // namespace quillane
