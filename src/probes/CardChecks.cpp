/*
 * Draws the result card over a range of selections and measures where it landed and what was
 * painted in it. Each case describes a selection in global points with its words; examine builds a
 * fresh surface for it, draws it, and tests the card against the common rules and then the case's
 * own rule. The card's rectangle is in surface points with y upwards, so selections are converted
 * before they are compared with it. A separate check samples brightness across the edge of a large
 * translated selection. Nothing is shared between cases but the two sample texts.
 */
#include "probes/CardChecks.h"

#include "capture/CaptureSurface.h"
#include "platform/ScreenSpace.h"
#include "probes/HarnessKit.h"
#include "probes/PixelReads.h"
#include "probes/SurfaceDriver.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <cmath>
#include <functional>

namespace quillane {

namespace {

// A problem with the card (surface points) in a drawn picture, or nothing.
using Rule = std::function<std::optional<QString>(const QRectF& card, const QImage& picture)>;

// One selection with its text, and what is expected of the card beyond the common rules. A case
// without a translation is drawn as a plain reading, and an empty extra rule is skipped.
struct Case {
    QString label;
    QRectF selection; // global points
    QString words;
    std::optional<QString> translation;
    // Lifts the rule that the card must cover the selection's centre. The whole-screen case needs
    // it, since its card belongs in a corner.
    bool allowOutside = false;
    Rule extra;
};

const QString sentence = QStringLiteral("The quick brown fox jumps over the lazy dog.");
const QString chinese = QStringLiteral("敏捷的棕色狐狸跳过了那只懒狗。");

// Eight sentences of 44 characters, each with a space after it, make 360 characters, enough to
// wrap over several lines in a card at most 561 pt wide.
QString longText() { return QString(sentence + u' ').repeated(8); }

QString whole(double value) { return QString::number(qint64(value)); }

// The light appearance is part of the measurement: ink counts dark samples, and on a dark card the
// ground itself would be counted as text.
std::unique_ptr<CaptureSurface> lightSurface(const QRectF& selection) {
    std::unique_ptr<CaptureSurface> surface = SurfaceDriver::testSurface();
    surface->setAppearance(false);
    surface->selectForTesting(selection);
    return surface;
}

std::optional<QString> tallCard(const QRectF& card, const QImage&) {
    if (card.height() > 100)
        return std::nullopt;
    return QStringLiteral("cut to ") + whole(card.height()) + QStringLiteral(" pt");
}

// Expects something written in both halves of the card. A half with fewer than 20 dark samples
// counts as empty, so a card whose translation or original failed to draw is caught even if its
// height is right.
std::optional<QString> twoBlocks(const QRectF& card, const QImage& picture) {
    if (card.height() < 60)
        return QStringLiteral("only ") + whole(card.height()) + QStringLiteral(" pt for two blocks");
    const double half = card.height() / 2;
    // y-up: the upper half starts at the card's middle.
    if (CardChecks::ink(picture, QRectF(card.x(), card.center().y(), card.width(), half)) < 20)
        return QStringLiteral("nothing above the line");
    if (CardChecks::ink(picture, QRectF(card.x(), card.y(), card.width(), half)) < 20)
        return QStringLiteral("nothing below the line");
    return std::nullopt;
}

// Builds a rule that the card covers a surface point, followed by a second rule if one is given.
// The lambda copies its arguments because it is stored in a Case and runs after this call has
// returned.
Rule holding(const QPointF& point, const QString& problem, const Rule& then = {}) {
    return [point, problem, then](const QRectF& card, const QImage& picture) -> std::optional<QString> {
        if (!card.contains(point))
            return problem;
        return then ? then(card, picture) : std::nullopt;
    };
}

QString examine(const Case& c) {
    std::unique_ptr<CaptureSurface> surface = lightSurface(c.selection);
    CaptureState& state = surface->state();
    surface->preview().previewReading = c.words;
    surface->preview().previewTranslation = c.translation;
    state.readingPurpose = c.translation ? CaptureState::ReadingPurpose::translate
                                         : CaptureState::ReadingPurpose::hang;
    // The preview texts and the purpose must be in place before this redraw, and the card is read
    // from the state only after the picture is drawn.
    surface->redraw();
    const QImage picture = SurfaceDriver::picture(*surface);
    if (picture.isNull())
        return c.label + QStringLiteral(" WRONG (nothing drawn)");
    const QRectF card = state.resultCard;
    const QRectF selection = surface->toView(c.selection);
    QStringList problems;
    if (card.isEmpty())
        problems << QStringLiteral("no card");
    if (!c.allowOutside && !card.contains(selection.center()))
        problems << QStringLiteral("not over the frame");
    // One point of slack on each side lets a card that touches the screen's edge pass despite
    // rounding.
    if (!surface->viewBounds().adjusted(-1, -1, 1, 1).contains(card))
        problems << QStringLiteral("off the screen");
    if (card.width() < 339 || card.width() > 561)
        problems << QStringLiteral("width ") + whole(card.width());
    // The inset keeps the card's own border out of the count. At least 40 dark samples must remain
    // for the card to count as written on.
    if (CardChecks::ink(picture, card.adjusted(6, 5, -6, -5)) <= 39)
        problems << QStringLiteral("blank card");
    if (c.extra)
        if (const auto problem = c.extra(card, picture))
            problems << *problem;
    if (problems.isEmpty())
        return c.label + QStringLiteral(" ok");
    return c.label + QStringLiteral(" WRONG (") + problems.join(QStringLiteral(", ")) + u')';
}

// Frames are placed relative to the screen's centre or its lowest y, so they work on a screen
// whose origin is not zero. Expected points inside the rules use W and H alone, because they are
// in surface points that start at 0,0.
QList<Case> cases(const QRectF& screen) {
    const double W = screen.width(), H = screen.height();
    const double midX = screen.center().x(), midY = screen.center().y(), minY = screen.top();
    const QString name = QStringLiteral("Quillane 123");
    QList<Case> list;
    for (const double h : {40.0, 30.0, 24.0, 20.0, 14.0})
        list.append({whole(h), QRectF(midX - 160, midY - h / 2, 320, h), name});
    list.append({QStringLiteral("narrow"), QRectF(midX - 30, midY - 30, 60, 60), name});
    list.append({QStringLiteral("long"), QRectF(midX - 160, midY - 10, 320, 20), longText(), {}, false, tallCard});
    list.append({QStringLiteral("translation"), QRectF(midX - 160, midY - 15, 320, 30), sentence, chinese,
                 false, twoBlocks});
    list.append({QStringLiteral("on frame"), QRectF(midX - 160, midY - 12, 320, 24), sentence, chinese, false,
                 holding(QPointF(W / 2, H / 2), QStringLiteral("answer is not where the words were"), twoBlocks)});
    // The frame starts 30 pt above the screen's lower edge and is 30 pt high, so its middle is at
    // y = 45 on the surface. A card pushed upwards to make room would miss that point.
    list.append({QStringLiteral("low frame"), QRectF(midX - 160, minY + 30, 320, 30), name, {}, false,
                 holding(QPointF(W / 2, 45), QStringLiteral("slid off the low frame"))});
    list.append({QStringLiteral("big frame"), QRectF(midX - 340, minY + 0.1 * H, 680, 0.8 * H), longText()});
    list.append({QStringLiteral("centred"), QRectF(midX - 300, midY - 100, 600, 200), name, {}, false,
                 [W](const QRectF& card, const QImage&) -> std::optional<QString> {
                     const double d = card.center().x() - W / 2;
                     if (std::abs(d) < 1.5)
                         return std::nullopt;
                     return QStringLiteral("off centre by ") + whole(d) + QStringLiteral(" pt");
                 }});
    // The selection is inset by 2 pt and the card is expected at 14,14, which is 12 pt inside the
    // frame's corner, give or take 1.5.
    list.append({QStringLiteral("whole screen"), screen.adjusted(2, 2, -2, -2), name, {}, true,
                 [](const QRectF& card, const QImage&) -> std::optional<QString> {
                     if (std::abs(card.x() - 14) > 1.5 || std::abs(card.y() - 14) > 1.5)
                         return QStringLiteral("not tucked into the frame's corner");
                     return std::nullopt;
                 }});
    return list;
}

// Compares the ground's brightness inside and outside a 900×600 selection at mid height, then
// looks for a visible line along its left edge.
QString flatGround(const QRectF& screen) {
    const QRectF selection(screen.center().x() - 450, screen.center().y() - 300, 900, 600);
    std::unique_ptr<CaptureSurface> surface = lightSurface(selection);
    surface->showTranslationForTesting(chinese, sentence);
    const QImage picture = SurfaceDriver::picture(*surface);
    if (picture.isNull())
        return QStringLiteral("flat ground WRONG (nothing drawn)");
    const QRectF view = surface->toView(selection);
    const double x0 = view.left(), ym = view.center().y();
    const auto inside = PixelReads::luminance(picture, QPointF(x0 + 24, ym));
    // The outer sample stays at least 4 pt inside the screen. On a screen 960 pt wide the frame
    // starts at x = 30, where 40 pt further out would be -10, so x = 4 is read instead.
    const auto outside = PixelReads::luminance(picture, QPointF(std::max(x0 - 40, 4.0), ym));
    if (!inside || !outside)
        return QStringLiteral("flat ground WRONG (could not read the pixels)");
    double edge = 0;
    // Nine samples from 4 pt outside to 4 pt inside find an outline even when it does not fall
    // exactly on the edge. The largest difference from the outside counts, and a point that cannot
    // be read is passed over.
    for (int dx = -4; dx <= 4; ++dx)
        if (const auto at = PixelReads::luminance(picture, QPointF(x0 + dx, ym)))
            edge = std::max(edge, std::abs(*at - *outside));
    if (std::abs(*inside - *outside) < 0.06 && edge < 0.12)
        return QStringLiteral("flat ground ok");
    return QStringLiteral("flat ground WRONG (inside %1, outside %2, edge Δ%3)")
        .arg(HarnessKit::fixed(*inside, 2), HarnessKit::fixed(*outside, 2), HarnessKit::fixed(edge, 2));
}

} // namespace

// Samples start at the rectangle's left and top and stop short of its right and bottom, so a
// 100×20 rectangle gives 2000 of them. Points that cannot be read count as not dark.
int CardChecks::ink(const QImage& picture, const QRectF& rect) {
    int dark = 0;
    for (double x = rect.left(); x < rect.right(); x += 1)
        for (double y = rect.top(); y < rect.bottom(); y += 1)
            if (const auto luminance = PixelReads::luminance(picture, QPointF(x, y)))
                dark += *luminance < 0.7;
    return dark;
}

QString CardChecks::cardLine() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !SurfaceDriver::blankImage())
        return QStringLiteral("capture card: no screen");
    const QRectF frame = ScreenSpace::frame(screen);
    QStringList items;
    for (const Case& c : cases(frame))
        items.append(examine(c));
    items.append(flatGround(frame));
    return QStringLiteral("capture card: ") + items.join(QStringLiteral(", "));
}

} // namespace quillane
