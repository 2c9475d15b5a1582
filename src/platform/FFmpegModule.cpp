#include "platform/FFmpegModule.h"

#include "platform/SystemLog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <mutex>

namespace quillane {

namespace {

// Beside the program (or the built tree's module folder, where the build put it).
QString modulePath() {
    const QString name = QStringLiteral("libquillane_ffmpeg.so");
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
        if (QFileInfo::exists(beside))
            return beside;
    }
    return QStringLiteral(QUILLANE_FFMPEG_MODULE);
}

} // namespace

void* FFmpegModule::resolve(const char* name) {
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    static QLibrary module(modulePath());
    void* found = reinterpret_cast<void*>(module.resolve(name));
    if (!found)
        qCWarning(lineLog, "FFmpeg module function %s unavailable: %s", name, qPrintable(module.errorString()));
    return found;
}

} // namespace quillane
