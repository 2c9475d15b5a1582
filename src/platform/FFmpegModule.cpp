/*
 * Builds one LoadedModule on the first call and returns that same object afterwards.
 */
#include "platform/FFmpegModule.h"

#include "platform/LoadedModule.h"

namespace quillane {

LoadedModule& FFmpegModule::module() {
    static LoadedModule module(QStringLiteral("libquillane_ffmpeg.so"), QStringLiteral(QUILLANE_FFMPEG_MODULE));
    return module;
}

} // namespace quillane
