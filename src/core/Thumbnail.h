#pragma once

#include <QImage>
#include <QString>
#include <optional>

namespace quillane {

// The small picture a picture card shows. Reads only as much of the file as the size needs
// (scaled reads; the first frame only for a recording), stands photos upright by their
// orientation tag and never enlarges. Safe to call from any thread: the line makes the
// thumbnails of restored cards off the main thread.
//
// ".mov" and ".mp4" files (any case) are screen recordings and give their first frame.
// None when the file cannot be read.
std::optional<QImage> makeThumbnail(const QString& path, int maxPixels);

// The form a thumbnail is kept in: three bytes a pixel unless it has transparency, one image
// pixel a point.
QImage keptForm(QImage thumbnail);

} // namespace quillane
