#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>
#include <optional>

namespace quillane {

// Pictures whose pixels the X server holds already, in a pixmap of depth 24: laying one of
// them on the server (ServerCanvas) needs no upload. Known by where the picture's pixels lie,
// which a QImage keeps through its copies and a change of its pixel ratio; such pictures are
// read, never painted on. Main thread only.
class ServerPixmaps {
public:
    static void hold(const uchar* pixels, QSize size, uint32_t pixmap);
    // Forgets the pixels and frees their pixmap.
    static void release(const uchar* pixels);
    static std::optional<uint32_t> of(const QImage& image);
};

} // namespace quillane
