/*
 * Each check builds its own picture or tag, compares what it reads with values worked out
 * beforehand and returns text that ends in "ok" or contains "WRONG", so a failure shows in the
 * report and stops nothing. Single colours are read through hexAt, which turns a missing reading
 * into "nil", and drawn sizes through fittedPillWidth, which paints a tag and counts pixels. The
 * checks share no state here, so one can be run alone or in another order.
 */
#include "probes/EditorColourReports.h"

#include "editor/ColourSampler.h"
#include "editor/ColourTagMark.h"
#include "editor/EditorDocument.h"
#include "editor/PictureSpace.h"
#include "editor/SystemColour.h"
#include "probes/HarnessKit.h"

#include <QColorSpace>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

// 8 × 8: the lower half red, the upper half blue (picture points count from the bottom).
QImage testPicture() {
    QImage image(8, 8, QImage::Format_RGBA8888_Premultiplied);
    image.setColorSpace(QColorSpace::SRgb);
    image.fill(Qt::red);
    // QImage rows count from the top, so rows 0 to 3 turn blue and rows 4 to 7 stay red. The
    // painter is a temporary that ends with this statement, before the image is returned.
    QPainter(&image).fillRect(0, 0, 8, 4, Qt::blue);
    return image;
}

QString hexAt(const QImage& image, QPointF point) {
    const auto sample = ColourSampler::neighbourhood(image, point, 0);
    return sample ? ColourSampler::hex(sample->centreColour) : QStringLiteral("nil");
}

ToolStyle tagStyle(double width) {
    ToolStyle style;
    style.color = SystemColour::colour(SystemColour::red);
    style.width = width;
    style.fontSize = 16;
    style.blockSize = 16;
    return style;
}

QString sizeText(QSizeF size) {
    return QString::number(qint64(size.width())) + QChar(0x00D7) + QString::number(qint64(size.height()));
}

} // namespace

QStringList EditorColourReports::all() {
    // colourNeighbourhood answers two lines, or one when a reading is missing, so the report has
    // six lines or five.
    QStringList lines{colourSampler(), cropPixels()};
    lines += colourNeighbourhood();
    lines << colourScale() << tagSize();
    return lines;
}

QString EditorColourReports::colourSampler() {
    const QImage picture = testPicture();
    // Row y = 7 lies in the blue half and y = 0 in the red one. Counting from the top would swap
    // the two answers and fail the check.
    const QString top = hexAt(picture, {2, 7});
    const QString bottom = hexAt(picture, {2, 0});
    if (top == "#0000FF" && bottom == "#FF0000")
        return QStringLiteral("colour: top %1, bottom %2 ok").arg(top, bottom);
    return QStringLiteral("colour: WRONG \u2014 top %1, bottom %2 (expected #0000FF / #FF0000)").arg(top, bottom);
}

QString EditorColourReports::cropPixels() {
    // Each crop needs its own document, since the second has to start from the full 8 × 8 picture.
    EditorDocument lower(testPicture());
    EditorDocument upper(testPicture());
    const bool cropped = lower.crop(QRectF(0, 0, 8, 4)) && upper.crop(QRectF(0, 4, 8, 4));
    const QString bottom = hexAt(lower.source(), {2, 2});
    const QString top = hexAt(upper.source(), {2, 2});
    if (cropped && bottom == "#FF0000" && top == "#0000FF")
        return QStringLiteral("crop pixels: bottom %1, top %2 ok").arg(bottom, top);
    return QStringLiteral("crop pixels: WRONG \u2014 bottom %1, top %2 (expected #FF0000 / #0000FF)").arg(bottom, top);
}

QStringList EditorColourReports::colourNeighbourhood() {
    const QImage picture = testPicture();
    // Radius 5 asks for 2 × 5 + 1 = 11 pixels a side, more than the 8 × 8 picture holds. The patch
    // must keep that size even on an edge row, and its centre must agree with the radius 0
    // reading.
    const auto a = ColourSampler::neighbourhood(picture, {3, 7}, 5);
    const auto b = ColourSampler::neighbourhood(picture, {3, 0}, 5);
    if (!a || !b)
        return {QStringLiteral("neighbourhood: WRONG \u2014 the edge of the picture gave no reading")};
    const QString top = ColourSampler::hex(a->centreColour);
    const QString bottom = ColourSampler::hex(b->centreColour);
    const QString singleTop = hexAt(picture, {3, 7});
    const QString singleBottom = hexAt(picture, {3, 0});
    QStringList lines;
    if (a->patch.size() == QSize(11, 11) && b->patch.size() == QSize(11, 11) && top == "#0000FF" &&
        bottom == "#FF0000" && top == singleTop && bottom == singleBottom)
        lines << QStringLiteral("neighbourhood: 11\u00D711 at both edges, top %1, bottom %2 ok").arg(top, bottom);
    else
        lines << QStringLiteral("neighbourhood: WRONG \u2014 %1, top %2 vs single %3, bottom %4 vs single %5")
                     .arg(sizeText(a->patch.size()), top, singleTop, bottom, singleBottom);

    ColourTagMark tag(QPointF(3, 7), a->centreColour, QSizeF(8, 8), tagStyle(1), 1.0);
    // Cloned before the move, so the clone must still say blue while the tag goes from (3, 7) to
    // (3, 0) and reads red once resampled. `cloned` points into `clone`, which has to outlive it.
    const MarkPtr clone = tag.clone();
    const auto* cloned = dynamic_cast<const ColourTagMark*>(clone.get());
    const QString cloneHex = cloned ? cloned->hex : QStringLiteral("nil");
    tag.translated(QPointF(0, -7));
    tag.resample(picture);
    const QString kept = cloned ? cloned->hex : QStringLiteral("nil");
    if (kept == "#0000FF" && tag.hex == "#FF0000")
        lines << QStringLiteral("colour tag: %1 \u2192 %2 after a move, clone kept %3 ok").arg(cloneHex, tag.hex, kept);
    else
        lines << QStringLiteral("colour tag: WRONG \u2014 %1 \u2192 %2, expected #0000FF \u2192 #FF0000").arg(kept, tag.hex);
    return lines;
}

// The tag's unit is the picture's longer side over 1000, but at least 1: a width of 400 gives 1,
// 4000 gives 4. When no bitmap can be made the answer is empty, which the callers turn into -1 so
// that their checks fail.
std::optional<int> EditorColourReports::fittedPillWidth(double width, double target, double multiplier) {
    const QSizeF picture(width, 0.75 * width);
    const QColor colour = QColor::fromRgbF(0.2f, 0.4f, 0.9f);
    const ColourTagMark tag(QPointF(0.3 * width, 0.375 * width), colour, picture, tagStyle(multiplier),
                            std::max(1.0, std::max(picture.width(), picture.height()) / 1000));
    // Pictures are shrunk to fit but not enlarged: 4000 into 900 gives 0.225, while 400 stays at 1
    // and leaves the rest of each row transparent.
    const double t = std::min(1.0, target / width);
    const int height = std::max(1, int(0.75 * width * t));
    QImage bitmap(int(target), height, QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull())
        return std::nullopt;
    bitmap.setColorSpace(QColorSpace::SRgb);
    bitmap.fill(Qt::transparent);
    {
        // The block ends the painter before the rows are read. The scale applies to the tag's
        // points first and the transform set before it second, so that one works in bitmap pixels
        // and takes the bitmap's height.
        QPainter painter(&bitmap);
        painter.setTransform(PictureSpace::toImage(height));
        painter.scale(t, t);
        tag.draw(painter);
    }
    int longest = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(bitmap.constScanLine(y));
        int run = 0;
        for (int x = 0; x < bitmap.width(); ++x) {
            // A pixel counts when its alpha is above 180 of 255, which leaves out faint edges. A
            // fainter one restarts the run.
            run = qAlpha(row[x]) > 180 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

QString EditorColourReports::colourScale() {
    const ColourTagMark small(QPointF(120, 90), Qt::blue, QSizeF(400, 300), tagStyle(1));
    const ColourTagMark big(QPointF(1200, 900), Qt::blue, QSizeF(4000, 3000), tagStyle(1));
    const MarkPtr clone = big.clone();
    const auto* cloned = dynamic_cast<const ColourTagMark*>(clone.get());
    const double cloneUnit = cloned ? cloned->unit : -1;
    const int a = fittedPillWidth(400, 900, 1).value_or(-1);
    const int b = fittedPillWidth(4000, 900, 1).value_or(-1);
    // Pills of 148 and 592 × 0.225 = 133 differ by 15, within the allowed 148 / 5 = 29. Both
    // widths must be above 0, because two failed measurements of -1 would otherwise count as
    // equal.
    const bool pass = cloneUnit == 4 && small.pill().size() == QSizeF(148, 44) && big.pill().size() == QSizeF(592, 176) &&
                      a > 0 && b > 0 && std::abs(a - b) <= a / 5;
    if (pass)
        return QStringLiteral("tag scale: unit 1\u21924, pill 148\u00D744\u2192592\u00D7176, fitted %1\u2192%2 pt, clone kept 4.0 ok")
            .arg(a)
            .arg(b);
    return QStringLiteral("tag scale: WRONG (unit %1/%2/%3, pill %4\u2192%5, fitted %6\u2192%7)")
        .arg(HarnessKit::shortestFloat(float(small.unit)), HarnessKit::shortestFloat(float(big.unit)),
             HarnessKit::shortestFloat(float(cloneUnit)), sizeText(small.pill().size()), sizeText(big.pill().size()))
        .arg(a)
        .arg(b);
}

QString EditorColourReports::tagSize() {
    ColourTagMark tag(QPointF(120, 90), Qt::blue, QSizeF(400, 300), tagStyle(1));
    const double initial = tag.style.width;
    const double before = tag.pill().width();
    // The style's width acts as the size multiplier. It is changed before cloning, so the clone
    // must have the doubled pill too.
    tag.style.width = 2;
    const QRectF pill = tag.pill();
    const MarkPtr clone = tag.clone();
    const auto* cloned = dynamic_cast<const ColourTagMark*>(clone.get());
    const bool cloneFollowed = cloned && cloned->pill().width() == 296;
    // This point is 292 from the left edge of the 296 wide pill, so a hit area still 148 wide from
    // that edge would miss it.
    const QPointF probe(pill.right() - 4, pill.center().y());
    const bool hit = tag.hitTest(probe, 0);
    const bool bounds = tag.bounds().contains(probe);
    const int a = fittedPillWidth(400, 900, 1).value_or(-1);
    const int b = fittedPillWidth(400, 900, 2).value_or(-1);
    const bool pass = before == 148 && pill.width() == 296 && cloneFollowed && hit && bounds && a >= 1 &&
                      std::abs(b - 2 * a) <= a / 5 && initial == 1;
    if (pass)
        return QStringLiteral("tag size: default 1.0x, slider 2.0x \u2192 pill 148\u2192296, fitted %1\u2192%2 pt, clone/hit/bounds followed ok")
            .arg(a)
            .arg(b);
    return QStringLiteral("tag size: WRONG \u2014 pill %1\u2192%2, fitted %3\u2192%4, clone %5, hit %6, bounds %7, default %8, range 0.5\u20262.5")
        .arg(qint64(before))
        .arg(qint64(pill.width()))
        .arg(a)
        .arg(b)
        .arg(HarnessKit::boolText(cloneFollowed), HarnessKit::boolText(hit), HarnessKit::boolText(bounds),
             HarnessKit::shortestFloat(float(initial)));
}

} // namespace quillane
