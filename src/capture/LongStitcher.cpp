#include "capture/LongStitcher.h"

#include "core/Localization.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace quillane {

const char* LongStitcher::changedSize = "The area changed size while it was being captured.";
const char* LongStitcher::tooFast = "That scroll was too fast to follow — go a little slower.";
const char* LongStitcher::tooLong = "That is as long as one picture can be.";

namespace {

LongStitcher::Lost lost(const char* english) {
    return {Localization::string(QString::fromUtf8(english))};
}

QImage topLeft(const QImage& picture, int width, int height) {
    if (picture.width() == width && picture.height() == height)
        return picture;
    return picture.copy(0, 0, width, height);
}

// The mean of each channel over a block of the picture (premultiplied RGBA bytes).
void blockMean(const QImage& picture, const QRect& block, char* out) {
    quint64 sums[4] = {0, 0, 0, 0};
    for (int y = block.top(); y <= block.bottom(); ++y) {
        const uchar* line = picture.constScanLine(y) + block.left() * 4;
        for (int x = 0; x < block.width(); ++x)
            for (int c = 0; c < 4; ++c)
                sums[c] += line[x * 4 + c];
    }
    const quint64 count = quint64(std::max(1, block.width() * block.height()));
    for (int c = 0; c < 4; ++c)
        out[c] = char(quint8((sums[c] + count / 2) / count));
}

} // namespace

void LongStitcher::start(const QImage& frame) {
    last_ = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    size_ = frame.size();
    lastTop_ = 0;
    minTop_ = 0;
    maxBottom_ = frame.height();
    frameCount_ = 1;
    canvas_ = QImage();
    origin_ = 0;
    paintIn(last_, 0);
}

LongStitcher::Step LongStitcher::append(const QImage& frame) {
    if (frameCount_ == 0) {
        start(frame);
        return Advanced{0};
    }
    if (frame.size() != size_)
        return lost(changedSize);
    const QImage next = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const std::optional<int> shift = advance(last_, next);
    if (!shift)
        return lost(tooFast);
    if (*shift == 0)
        return Still{};
    const int h = size_.height();
    if (h - std::abs(*shift) < h / 6)
        return lost(tooFast);
    const int newTop = lastTop_ + *shift;
    const int newMin = std::min(minTop_, newTop);
    const int newMax = std::max(maxBottom_, newTop + next.height());
    if (newMax - newMin > tallest)
        return lost(tooLong);
    paintIn(next, newTop);
    last_ = next;
    lastTop_ = newTop;
    minTop_ = newMin;
    maxBottom_ = newMax;
    ++frameCount_;
    return Advanced{*shift};
}

// The mean difference of every channel of every pixel on the rows `a` and `b` share when `b`
// shows `a` moved by `shift` rows; both 32-bit pictures of one size.
double LongStitcher::sharedRowsDifference(const QImage& a, const QImage& b, int shift) {
    const int overlap = a.height() - std::abs(shift);
    const int rowA = shift > 0 ? shift : 0;
    const int rowB = shift > 0 ? 0 : -shift;
    qint64 sum = 0;
    for (int y = 0; y < overlap; ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(rowA + y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(rowB + y));
        if (std::memcmp(p, q, size_t(a.width()) * sizeof(QRgb)) == 0)
            continue;
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qRed(p[x]) - qRed(q[x])) + std::abs(qGreen(p[x]) - qGreen(q[x])) +
                   std::abs(qBlue(p[x]) - qBlue(q[x])) + std::abs(qAlpha(p[x]) - qAlpha(q[x]));
    }
    return double(sum) / (double(overlap) * a.width() * 4 * 255);
}

std::optional<int> LongStitcher::advance(const QImage& a, const QImage& b) {
    const int w = std::min(a.width(), b.width());
    const int h = std::min(a.height(), b.height());
    if (w < 16 || h < 24)
        return std::nullopt;
    const QImage cutA = topLeft(a, w, h);
    const QImage cutB = topLeft(b, w, h);
    // An unchanged frame has not moved; without this a featureless one (an empty page) would
    // let any peak pass the band check.
    if (cutA == cutB)
        return 0;
    const std::optional<int> best = closestShift(cutA, cutB);
    // Unmoved is right when something changed in place (a cursor, a highlight) or the page
    // slid sideways, not when nearly every row changed otherwise: then the page went further
    // than the frames can follow.
    if (best != 0 || unchangedRowsShare(cutA, cutB) >= leastUnchangedWhenStill)
        return best;
    const QTransform turned = QTransform().rotate(90);
    const std::optional<int> across = closestShift(cutA.transformed(turned), cutB.transformed(turned));
    return across && *across != 0 ? std::optional<int>(0) : std::nullopt;
}

// Of the shifts down `a` and `b` (cut to one size) whose shared rows agree, the one closest
// pixel for pixel. Lines alike but for a number (a terminal's) correlate about as well
// unmoved, or moved by the wrong number of lines, as moved by the right one, so the strongest
// shift is not trusted. Any two pages of text look alike from afar, so a shift is taken only
// where it brings the frames far closer than they are unmoved: after a fling every shift is as
// wrong as none.
std::optional<int> LongStitcher::closestShift(const QImage& a, const QImage& b) {
    const int h = a.height();
    const double unmoved = sharedRowsDifference(a, b, 0);
    std::optional<int> best;
    double bestDifference = 0;
    const auto consider = [&](const QList<int>& shifts) {
        for (const int shift : shifts) {
            if (std::abs(shift) >= h || h - std::abs(shift) < h / 6)
                continue;
            if (shift != 0 && !bandMatches(a, b, shift))
                continue;
            const double difference = sharedRowsDifference(a, b, shift);
            if (shift != 0 && difference > unmoved * mostOfUnmoved)
                continue;
            if (!best || difference < bestDifference) {
                best = shift;
                bestDifference = difference;
            }
            if (bestDifference == 0)
                return;
        }
    };
    // Rows followed exactly settle it; else phase correlation adds the moves it sees past
    // content that also changed.
    consider(registration_.closestRowShifts(a, b, 4, h / 6));
    if (best && bestDifference == 0)
        return best;
    consider(registration_.verticalShifts(a, b));
    return best;
}

// Of the rows showing anything (not one colour across) in either picture, the share that are
// the same in both; 1 when none show anything.
double LongStitcher::unchangedRowsShare(const QImage& a, const QImage& b) {
    const int width = a.width();
    int written = 0;
    int unchanged = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        const auto plain = [width, first = p[0]](const QRgb* row) {
            return std::all_of(row, row + width, [first](QRgb pixel) { return pixel == first; });
        };
        if (plain(p) && plain(q))
            continue;
        ++written;
        if (std::memcmp(p, q, size_t(width) * sizeof(QRgb)) == 0)
            ++unchanged;
    }
    return written == 0 ? 1.0 : double(unchanged) / written;
}

bool LongStitcher::bandMatches(const QImage& a, const QImage& b, int shift) const {
    const int w = a.width();
    const int h = a.height();
    const int overlap = h - std::abs(shift);
    const QImage bandA = shift > 0 ? a.copy(0, shift, w, overlap) : a.copy(0, 0, w, overlap);
    const QImage bandB = shift > 0 ? b.copy(0, 0, w, overlap) : b.copy(0, -shift, w, overlap);
    const std::optional<double> difference = meanDifference(bandA, bandB);
    return difference && *difference <= bandLimit;
}

QByteArray LongStitcher::signature(const QImage& picture, int side) {
    if (picture.isNull() || side <= 0)
        return {};
    // Each cell is the mean of the pixels it covers: the whole picture shrunk smoothly.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QByteArray bytes(side * side * 4, Qt::Uninitialized);
    for (int row = 0; row < side; ++row) {
        const int top = row * rgba.height() / side;
        const int bottom = std::max(top + 1, (row + 1) * rgba.height() / side);
        for (int column = 0; column < side; ++column) {
            const int left = column * rgba.width() / side;
            const int right = std::max(left + 1, (column + 1) * rgba.width() / side);
            const QRect block = QRect(left, top, right - left, bottom - top).intersected(rgba.rect());
            blockMean(rgba, block, bytes.data() + (row * side + column) * 4);
        }
    }
    return bytes;
}

std::optional<double> LongStitcher::meanDifference(const QImage& a, const QImage& b) {
    const QByteArray first = signature(a, 16);
    const QByteArray second = signature(b, 16);
    if (first.isEmpty() || second.isEmpty() || first.size() != second.size())
        return std::nullopt;
    double sum = 0;
    for (qsizetype i = 0; i < first.size(); ++i)
        sum += std::abs(int(quint8(first[i])) - int(quint8(second[i])));
    return sum / double(first.size()) / 255.0;
}

void LongStitcher::paintIn(const QImage& frame, int top) {
    const int wantedTop = std::min(minTop_, top);
    const int wantedBottom = std::max(maxBottom_, top + frame.height());
    if (canvas_.isNull() || origin_ + wantedTop < 0 || origin_ + wantedBottom > canvas_.height()) {
        const int rows = wantedBottom - wantedTop;
        const int room = std::max(rows, frame.height() * 2);
        QImage grown(frame.width(), std::min(rows + 2 * room, tallest + 2 * frame.height() + rows),
                     QImage::Format_ARGB32_Premultiplied);
        grown.fill(Qt::transparent);
        const int newOrigin = (grown.height() - rows) / 2 - wantedTop;
        if (!canvas_.isNull()) {
            QPainter painter(&grown);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(QPoint(0, newOrigin + minTop_),
                              canvas_.copy(0, origin_ + minTop_, canvas_.width(), maxBottom_ - minTop_));
        }
        canvas_ = grown;
        origin_ = newOrigin;
    }
    QPainter painter(&canvas_);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QPoint(0, origin_ + top), frame);
}

std::optional<QImage> LongStitcher::image() const {
    if (frameCount_ == 0 || maxBottom_ - minTop_ <= 0 || canvas_.isNull())
        return std::nullopt;
    return canvas_.copy(0, origin_ + minTop_, canvas_.width(), maxBottom_ - minTop_);
}

} // namespace quillane
