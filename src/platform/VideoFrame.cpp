#include "platform/VideoFrame.h"

#include "platform/SystemLog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace quillane {

namespace {

using FirstFrame = bool (*)(const QString& path, int maxPixels, QImage* frame);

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

// Loaded once, by whichever thread asks first.
FirstFrame firstFrameFunction() {
    static const FirstFrame function = [] {
        QLibrary module(modulePath());
        const auto found = reinterpret_cast<FirstFrame>(module.resolve("quillane_first_video_frame"));
        if (!found)
            qCWarning(lineLog, "Movie pictures unavailable: %s", qPrintable(module.errorString()));
        return found;
    }();
    return function;
}

} // namespace

std::optional<QImage> VideoFrame::first(const QString& path, int maxPixels) {
    if (maxPixels <= 0)
        return std::nullopt;
    const FirstFrame function = firstFrameFunction();
    QImage frame;
    if (!function || !function(path, maxPixels, &frame))
        return std::nullopt;
    return frame;
}

} // namespace quillane
