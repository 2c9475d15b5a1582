/*
 * Checks a LongStitcher by cutting overlapping frames from one generated page and comparing what
 * it measures and joins with the rows they came from. Each item function builds its own stitcher,
 * so no item depends on what another left behind; the page is shared and made once. A stitched
 * picture is judged by its size and by a mean difference under 0.02. longLine() joins the items
 * into one report line.
 */
#include "probes/LongChecks.h"

#include "capture/LongStitcher.h"
#include "probes/HarnessKit.h"

#include <QList>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace quillane {

namespace {

using K = HarnessKit;

// xorshift draws from a fixed seed: fractions in steps of 1/1000.
class Draws {
public:
    // Xorshift cannot turn a nonzero state into zero, so the sequence does not get stuck; the
    // result runs from 0.000 to 0.999 without reaching 1.
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return double(state_ % 1000) / 1000.0;
    }

private:
    quint64 state_ = 0x2545F4914F6CDD1DULL;
};

const QImage& page() {
    static const QImage made = LongChecks::syntheticPage(300, 1200);
    return made;
}

// The page's rows y … y + height, counted from its top.
QImage frame(int y, int height) { return page().copy(0, y, page().width(), height); }

QString sizeOf(const std::optional<QImage>& picture) {
    return picture ? K::sizeText(picture->width(), picture->height()) : QStringLiteral("none");
}

std::optional<double> difference(const std::optional<QImage>& a, const QImage& b) {
    return a ? LongStitcher::meanDifference(*a, b) : std::nullopt;
}

QString differenceText(const std::optional<double>& difference) {
    return difference ? K::fixed(*difference, 4) : QStringLiteral("n/a");
}

// A missing difference, as when no picture was made, counts as a failure.
bool close(const std::optional<double>& difference) { return difference && *difference < 0.02; }

// A step other than Advanced gives an empty value, which is unequal to each expected distance and
// so fails the item.
std::optional<int> moved(const LongStitcher::Step& step) {
    if (const auto* advanced = std::get_if<LongStitcher::Advanced>(&step))
        return advanced->pixels;
    return std::nullopt;
}

// advance() is handed both frames, so no start() comes first; 400-row frames 300 rows apart share
// 100 rows.
QString advanceItem() {
    LongStitcher stitcher;
    const std::optional<int> a1 = stitcher.advance(frame(0, 400), frame(300, 400));
    const std::optional<int> a2 = stitcher.advance(frame(300, 400), frame(600, 400));
    return QStringLiteral("advance ") + K::orNil(a1) + u'/' + K::orNil(a2) +
           (a1 == 300 && a2 == 300 ? QStringLiteral(" ok") : QStringLiteral(" WRONG (expected 300/300)"));
}

// Three frames of 400 rows, each 300 further on, must join to 400 + 300 + 300 = 1000 rows. The
// moves are judged apart from the picture, so the report shows which went wrong.
QStringList stitchedAndStepsItems() {
    LongStitcher stitcher;
    stitcher.start(frame(0, 400));
    const std::optional<int> s1 = moved(stitcher.append(frame(300, 400)));
    const std::optional<int> s2 = moved(stitcher.append(frame(600, 400)));
    const std::optional<QImage> stitched = stitcher.image();
    const std::optional<double> diff = difference(stitched, frame(0, 1000));
    const bool right = stitched && stitched->size() == QSize(300, 1000) && close(diff);
    return {QStringLiteral("stitched ") + sizeOf(stitched) + u' ' +
                (right ? QStringLiteral("ok") : QStringLiteral("WRONG (expected 300×1000)")) +
                QStringLiteral(" (diff ") + differenceText(diff) + u')',
            s1 == 300 && s2 == 300 ? QStringLiteral("steps ok") : QStringLiteral("steps WRONG")};
}

QString stillItem() {
    LongStitcher stitcher;
    stitcher.start(frame(0, 400));
    const bool still = std::holds_alternative<LongStitcher::Still>(stitcher.append(frame(0, 400)));
    return still ? QStringLiteral("still ok") : QStringLiteral("still WRONG");
}

// Going from row 300 back to row 0 is a move of -300; the new rows belong in front, so the picture
// must match the page's first 700 rows.
QString upwardsItem() {
    LongStitcher stitcher;
    stitcher.start(frame(300, 400));
    const std::optional<int> u = moved(stitcher.append(frame(0, 400)));
    const std::optional<QImage> stitched = stitcher.image();
    const std::optional<double> diff = difference(stitched, frame(0, 700));
    const bool right = u == -300 && stitched && stitched->height() == 700 && close(diff);
    return QStringLiteral("upwards ") + sizeOf(stitched) + u' ' +
           (right ? QStringLiteral("ok")
                  : QStringLiteral("WRONG (expected -300 and 300×700, diff ") +
                        differenceText(diff) + u')');
}

// Rows seen before must not be added again: from 0, the moves to 300, 0 and 300 cover just the
// first 700 rows, so the height must be 700, not 400 + 3 × 300 = 1300.
QString backAndForthItem() {
    LongStitcher stitcher;
    stitcher.start(frame(0, 400));
    QList<std::optional<int>> moves;
    for (int y : {300, 0, 300})
        moves.append(moved(stitcher.append(frame(y, 400))));
    const std::optional<QImage> stitched = stitcher.image();
    const std::optional<double> diff = difference(stitched, frame(0, 700));
    const QList<std::optional<int>> wanted{300, -300, 300};
    const bool right = moves == wanted && stitched && stitched->height() == 700 && close(diff);
    if (right)
        return QStringLiteral("back and forth ") + sizeOf(stitched) + QStringLiteral(" ok");
    QStringList written;
    for (const std::optional<int>& move : moves)
        written.append(K::optionalText(move));
    return QStringLiteral("back and forth ") + sizeOf(stitched) + QStringLiteral(" WRONG (moves [") +
           written.join(QStringLiteral(", ")) + QStringLiteral("], diff ") + differenceText(diff) +
           QStringLiteral(", expected 300/-300/300 and 300×700)");
}

// A shift of 250 leaves 150 of the 400 rows in common and must be found; one of 380 leaves 20 and
// must give no value.
QString overlapItem() {
    LongStitcher stitcher;
    const std::optional<int> o1 = stitcher.advance(frame(0, 400), frame(250, 400));
    const std::optional<int> o2 = stitcher.advance(frame(0, 400), frame(380, 400));
    if (o1 == 250 && !o2)
        return QStringLiteral("overlap ok");
    return QStringLiteral("overlap WRONG (250 → ") + K::orNil(o1) + QStringLiteral(", 380 → ") +
           K::orNil(o2) + u')';
}

} // namespace

QImage LongChecks::syntheticPage(int width, int height) {
    QImage picture(width, height, QImage::Format_RGBA8888_Premultiplied);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    Draws draws;
    // Each bar takes six draws from one sequence, so adding or reordering draws changes the whole
    // page. y grows by at least 6 + 4 = 10 a turn, which ends the loop; a last bar that passes the
    // top edge is clipped.
    for (int y = 0; y < height;) {
        const int barHeight = int(draws.next() * 10) + 6;
        const int x = int(draws.next() * 40) + 10;
        // Keeps ten pixels free at the right: at width 300 and x = 49, a drawn width of 279 is cut
        // to 241.
        int barWidth = std::min(int(draws.next() * 200) + 80, width - x - 10);
        if (barWidth < 2)
            barWidth = 1;
        const double red = draws.next() * 0.3 + 0.1;
        const double blue = draws.next() * 0.5 + 0.1;
        // The page's rows grow upwards from its bottom edge.
        painter.fillRect(QRect(x, height - y - barHeight, barWidth, barHeight),
                         QColor::fromRgbF(float(red), 0.1f, float(blue)));
        y += barHeight + 4 + int(draws.next() * 14);
    }
    return picture;
}

QString LongChecks::longLine() {
    QStringList items{advanceItem()};
    items += stitchedAndStepsItems();
    items << stillItem() << upwardsItem() << backAndForthItem() << overlapItem();
    return QStringLiteral("capture long: ") + items.join(QStringLiteral(", "));
}

} // namespace quillane
