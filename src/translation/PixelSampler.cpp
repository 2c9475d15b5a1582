/*
 * Estimates the paper and ink colours inside a rectangle of a picture, and counts the clean paper
 * rows directly above and below it. The paper is the colour the samples gather round, the ink the
 * average of the samples farthest from it. Measuring room needs a paper colour from the caller,
 * which the ink estimate can supply. Both work on one converted copy of the picture, made in the
 * constructor and not changed afterwards.
 */
#include "translation/PixelSampler.h"

#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

using Rgb = PixelSampler::Rgb;

// Squared to spare the root, so the limits compared with it are squares too: 400 means a distance
// of 20, 144 one of 12.
int distance2(const Rgb& a, const Rgb& b) {
    const int r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b;
    return r * r + g * g + bl * bl;
}

QColor colourOf(double r, double g, double b) {
    return QColor::fromRgbF(float(r / 255), float(g / 255), float(b / 255), 1);
}

// The paper's colour as it would be sampled: channels 0 … 255.
Rgb channelsOf(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return {int(std::lround(rgb.redF() * 255)), int(std::lround(rgb.greenF() * 255)),
            int(std::lround(rgb.blueF() * 255))};
}

} // namespace

// The fixed format gives four bytes per pixel in the order red, green, blue, alpha, which at()
// relies on.
PixelSampler::PixelSampler(const QImage& picture)
    : copy_(picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied)) {}

// Does no bounds check: callers clip x and y to the picture first. Alpha is ignored, and being
// premultiplied, a fully transparent pixel reads as black.
Rgb PixelSampler::at(int x, int y) const {
    const uchar* pixel = copy_.constScanLine(y) + 4 * x;
    return {pixel[0], pixel[1], pixel[2]};
}

// Takes the median of each channel by itself, so the result may be a colour no sample has. The
// list must not be empty; for an even count the upper of the two middle values is taken.
Rgb PixelSampler::middle(const QList<Rgb>& colours) {
    auto median = [&colours](int Rgb::*channel) {
        QList<int> values;
        values.reserve(colours.size());
        for (const Rgb& colour : colours)
            values.append(colour.*channel);
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    return {median(&Rgb::r), median(&Rgb::g), median(&Rgb::b)};
}

PixelSampler::Ink PixelSampler::ink(const QRectF& rect) const {
    const int x0 = std::max(0, int(rect.left())), x1 = std::min(copy_.width(), int(rect.right()));
    const int y0 = std::max(0, int(rect.top())), y1 = std::min(copy_.height(), int(rect.bottom()));
    QList<Rgb> samples;
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2)
            samples.append(at(x, y));
    // A rectangle outside the picture or without area gives black ink on white paper.
    if (samples.isEmpty())
        return {Qt::white, Qt::black};

    Rgb paper = middle(samples);
    // Each round takes the median of just the samples near the last estimate, which draws it away
    // from the ink. It stops when the colour settles or when less than a third of the samples are
    // near: of 100, at least 34 must be.
    for (int round = 0; round < 3; ++round) {
        QList<Rgb> near;
        for (const Rgb& sample : samples)
            if (distance2(sample, paper) < 400)
                near.append(sample);
        if (3 * near.size() < samples.size())
            break;
        const Rgb refined = middle(near);
        if (refined == paper)
            break;
        paper = refined;
    }

    QList<Rgb> farthest = samples;
    std::stable_sort(farthest.begin(), farthest.end(), [&paper](const Rgb& a, const Rgb& b) {
        return distance2(a, paper) > distance2(b, paper);
    });
    // The farthest tenth, but at least one sample, so the division below is never by zero: 250
    // samples give 25, nine give one.
    const qsizetype k = samples.size() < 10 ? 1 : samples.size() / 10;
    double r = 0, g = 0, b = 0;
    for (qsizetype i = 0; i < k; ++i) {
        r += farthest[i].r;
        g += farthest[i].g;
        b += farthest[i].b;
    }
    return {colourOf(paper.r, paper.g, paper.b), colourOf(r / k, g / k, b / k)};
}

int PixelSampler::inkInRow(int y, int x0, int x1, const Rgb& paper) const {
    int ink = 0, taken = 0;
    for (int x = x0; x < x1; x += 2, ++taken)
        ink += distance2(at(x, y), paper) > 144;
    // Clean: at most one pixel in fifty is ink.
    return ink * 50 <= taken ? 0 : ink;
}

int PixelSampler::cleanRows(const QRectF& rect, const Rgb& paper, double limit,
                            const QList<QRectF>& obstacles, bool upwards) const {
    const int x0 = std::max(0, int(rect.left())), x1 = std::min(copy_.width(), int(rect.right()));
    int clean = 0;
    for (int k = 1; k <= limit; ++k) {
        // For a rectangle from 10 to 20, upwards tries rows 9, 8, … and downwards 20, 21, …, as
        // the bottom edge is already the first row outside.
        const double y = upwards ? rect.top() - k : rect.bottom() + (k - 1);
        if (y < 0 || y + 1 > copy_.height())
            break;
        const bool blocked = std::any_of(obstacles.begin(), obstacles.end(), [y](const QRectF& o) {
            return y + 1 > o.top() && y < o.bottom();
        });
        // The first blocked or inked row ends the walk, so the count is one unbroken strip
        // touching the rectangle.
        if (blocked || inkInRow(int(y), x0, x1, paper) > 0)
            break;
        clean = k;
    }
    return clean;
}

PixelSampler::Room PixelSampler::room(const QRectF& rect, const QColor& paper, double limit,
                                      const QList<QRectF>& others) const {
    const int x0 = std::max(0, int(rect.left())), x1 = std::min(copy_.width(), int(rect.right()));
    if (limit <= 0 || !paper.isValid() || x0 >= x1)
        return {};
    QList<QRectF> obstacles;
    // Growing each neighbour by a pixel keeps a free row before it: one starting at 30 blocks row
    // 29, and 28 is the last usable. `others` must not contain `rect` itself, which would block
    // the first row both ways.
    for (const QRectF& other : others)
        obstacles.append(other.adjusted(-1, -1, 1, 1));
    const Rgb channels = channelsOf(paper);
    return {cleanRows(rect, channels, limit, obstacles, true),
            cleanRows(rect, channels, limit, obstacles, false)};
}

} // namespace quillane
