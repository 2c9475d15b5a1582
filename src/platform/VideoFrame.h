#pragma once

#include <QImage>
#include <QString>
#include <optional>

namespace quillane {

// Still pictures out of movie files, through FFmpeg. Every call works on its own decoder,
// so it may run on any thread.
class VideoFrame {
public:
    // The first frame of the file's video stream, standing the way the file's display matrix
    // says, scaled down (never up) to fit in maxPixels by maxPixels. None when the file has
    // no decodable video.
    static std::optional<QImage> first(const QString& path, int maxPixels);
};

} // namespace quillane
