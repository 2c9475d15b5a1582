/*
 * Counts the green and magenta pixels of a picture and puts the counts into words. Green comes
 * first in the verdict, since missing magenta means something only in a picture that shows the
 * squares at all.
 */
#include "probes/PrivacyPixels.h"

namespace quillane {

PrivacyPixels::Counts PrivacyPixels::tally(const QImage& picture) {
    Counts counts;
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0)
        return counts;
    // This format fixes the byte order as red, green, blue, alpha, which the indexing below relies
    // on.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* line = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x) {
            const int r = line[4 * x], g = line[4 * x + 1], b = line[4 * x + 2];
            // The margins allow for slight colour shifts: (30, 230, 30) counts as green, (60, 230,
            // 30) as neither.
            if (r <= 44 && g > 210 && b <= 44)
                ++counts.visible;
            else if (r > 210 && g <= 44 && b > 210)
                ++counts.hidden;
        }
    }
    return counts;
}

QString PrivacyPixels::verdict(const std::optional<Counts>& counts) {
    if (!counts)
        return QStringLiteral("NOT CAPTURED");
    if (counts->visible <= 1000)
        return QStringLiteral("NOT CAPTURED (green %1 px)").arg(counts->visible);
    // Up to 50 stray magenta pixels still read as hidden; 51 read as visible.
    if (counts->hidden <= 50)
        return QStringLiteral("hidden");
    return QStringLiteral("VISIBLE (magenta %1 px)").arg(counts->hidden);
}

} // namespace quillane
