#pragma once

#include <QImage>
#include <QRect>
#include <QTransform>

namespace quillane {

// Turns a picture in this program as the X server's RENDER does with its bilinear filter:
// each target pixel's centre is mapped into the picture and the four pixels around it are
// weighed, with transparent black beyond the picture's edges. A software X server turns a
// picture with a general path several times slower than this (a swinging card costs it about
// 0.75 ms a frame); one drawing on the graphics card turns it for nothing.
class PictureTurning {
public:
    // Writes the picture's pixels for `area` (target pixels) into `target`, premultiplied ARGB
    // rows of `stride` bytes: `picture` (premultiplied ARGB32) seen through `toPicture` (target
    // → picture coordinates), times `opacity`.
    static void turn(const QImage& picture, const QTransform& toPicture, const QRect& area,
                     double opacity, uchar* target, qsizetype stride);
};

} // namespace quillane
