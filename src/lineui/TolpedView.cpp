/*
 * Moves and paints one card that hangs from a point by its clip. The setters only aim motions or
 * queue timed steps; the caller passes in the time, calls advance to run the steps that have come
 * due, and then paint, which reads each motion at that moment. A card that differs from its
 * resting look only in place and turn is drawn from a cached picture, otherwise shadow, body,
 * badges and flash are painted one by one. The caches hold the item, its missing files and the
 * note state, so a change to one of these must forget them. Geometry is kept relative to the
 * hanging point and measured when the item is set.
 */
#include "lineui/TolpedView.h"

#include "core/Localization.h"
#include "core/PayloadCard.h"
#include "core/VuxTokens.h"
#include "uikit/Edge.h"
#include "lineui/FileCardFace.h"
#include "uikit/Glass.h"
#include "uikit/LinePalette.h"
#include "lineui/Narvel.h"
#include "lineui/NoteCardFace.h"
#include "lineui/PictureCardFace.h"
#include "lineui/PinMark.h"
#include "uikit/SoftShadow.h"
#include "uikit/Symbol.h"
#include "lineui/TextCardFace.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillane {

namespace {

// The card starts this far above its hanging point; the two swings below are in degrees, as they
// go to QPainter::rotate.
constexpr double arrivalDrop = 46;
constexpr double arrivalSwing = 16;
constexpr double copiedSwing = 3;
constexpr double cornerRadius = 16;
constexpr double badgeSize = 20;
constexpr double badgeInset = 3;
// Room around a card's body image for its outer hairline.
constexpr double bodyMargin = 2;
// Card pictures are drawn at twice the screen's density so that they stay sharp when turned.
constexpr double oversampling = 2;
// Below this the card hangs still at its tilt: a sway of a hundredth of a degree moves no pixel.
constexpr double restingSwing = 0.01;
// The shadow of a card at rest.
constexpr double shadowAlpha = 0.18;
constexpr double shadowRadius = 10;
constexpr double shadowDrop = 5;

const Motion::Spring arrivalSpring = Motion::Spring::response(0.42, 0.72);
const Motion::Spring arrivalSwingSpring = Motion::Spring::interpolating(1, 46, 2.6);
const Motion::Spring settleSpring = Motion::Spring::interpolating(1, 38, 2.4);
const Motion::Spring releaseSpring = Motion::Spring::response(0.3, 0.6);

double uniform(double low, double high) {
    // generateDouble stays below 1, so low can come up but high is the open end of the range.
    return low + QRandomGenerator::system()->generateDouble() * (high - low);
}

} // namespace

TolpedView::TolpedView(const Tolped& item, double now) {
    setItem(item);
    arrive(now);
}

void TolpedView::setItem(const Tolped& item) {
    // Asked of the disk here and kept, so painting does not touch the files. It is compared apart
    // from the item, since a file can vanish while the item stays equal.
    const bool missing = fileMissing(item.payload);
    if (!(item == item_) || missing != missing_)
        forgetPictures();
    item_ = item;
    missing_ = missing;
    // Reads item_, so it has to follow the assignment.
    measure();
}

void TolpedView::setNoteState(const NoteCardFace::State& state) {
    if (state == noteState_)
        return;
    // The state is painted into the cached pictures, which would go on showing the old one.
    noteState_ = state;
    forgetPictures();
}

void TolpedView::place(QPointF hangingPoint, double now, std::optional<Motion::Spring> slide) {
    if (slide) {
        x_.springTo(hangingPoint.x(), *slide, now);
        top_.springTo(hangingPoint.y(), *slide, now);
    } else {
        x_.set(hangingPoint.x());
        top_.set(hangingPoint.y());
    }
}

void TolpedView::arrive(double now) {
    // Set before the spring is aimed, so that the swing starts at 16 degrees and dies away to 0.
    swing_.set(arrivalSwing);
    arrived_.springTo(1, arrivalSpring, now);
    swing_.springTo(0, arrivalSwingSpring, now);
}

void TolpedView::setHovering(bool hovering, double now) {
    if (hovering == hovering_)
        return;
    hovering_ = hovering;
    hover_.easeTo(hovering ? 1 : 0, QEasingCurve::OutQuad, 0.18, now);
    badges_.easeTo(hovering ? 1 : 0, QEasingCurve::OutQuad, 0.14, now);
    aimScale(now, false);
}

void TolpedView::setPressed(bool pressed, double now) {
    if (pressed == pressed_)
        return;
    pressed_ = pressed;
    aimScale(now, true);
}

void TolpedView::aimScale(double now, bool pressChanged) {
    // A press outranks hovering, so a pointer that leaves a pressed card changes nothing and the
    // early return lets the running motion go on. Released under the pointer, the card springs to
    // 1.035, not to 1.
    const double target = pressed_ ? 0.95 : hovering_ ? 1.035 : 1;
    if (target == scale_.target())
        return;
    if (!pressChanged)
        scale_.easeTo(target, QEasingCurve::OutQuad, 0.18, now);
    else if (pressed_)
        scale_.easeTo(target, QEasingCurve::InOutQuad, 0.45, now);
    else
        scale_.springTo(target, releaseSpring, now);
}

void TolpedView::setCopied(bool copied, double now) {
    if (copied == copiedNow_)
        return;
    copiedNow_ = copied;
    copied_.easeTo(copied ? 1 : 0, QEasingCurve::OutQuad, 0.2, now);
    if (copied)
        nudge(copiedSwing, now);
}

void TolpedView::setRinging(bool ringing, double now) {
    if (ringing == ringingNow_)
        return;
    ringingNow_ = ringing;
    ringing_.easeTo(ringing ? 1 : 0, QEasingCurve::OutQuad, 0.3, now);
}

void TolpedView::nudge(double amount, double now) {
    swing_.easeTo(amount, QEasingCurve::OutQuad, 0.3, now);
    // The swing goes out for 0.3 and only then springs back. The step starts the spring at its own
    // due time, not at that of the frame that happens to run it.
    schedule(now + 0.3, [this](double at) { swing_.springTo(0, settleSpring, at); });
}

void TolpedView::breeze(double now) {
    // The random delay and strength keep cards stirred at the same moment from swinging in step.
    schedule(now + uniform(0, 0.35), [this](double at) { nudge(uniform(1.6, 3.4), at); });
}

void TolpedView::schedule(double at, std::function<void(double)> action) {
    steps_.push_back({at, std::move(action)});
}

// Runs due steps in order of time, each with the time it was due. If a breeze step due at 0.2 is
// first seen at 1.0, its nudge starts at 0.2 and queues the settling for 0.5, which the next round
// of this same call runs.
void TolpedView::advance(double now) {
    for (;;) {
        const auto due = std::min_element(steps_.begin(), steps_.end(),
                                          [](const Step& a, const Step& b) { return a.at < b.at; });
        if (due == steps_.end() || due->at > now)
            return;
        // Taken out before it runs, because an action may queue another step and so move the
        // vector's storage under the iterator.
        Step step = std::move(*due);
        steps_.erase(due);
        step.action(step.at);
    }
}

// The one list of motions that finish, moving, onlySwinging and onlyCreeping go through: a motion
// left out would be neither ended nor noticed by them. The cast lets const methods share it; of
// these only finish changes the motions.
std::array<Motion*, 9> TolpedView::motions() const {
    auto* self = const_cast<TolpedView*>(this);
    return {&self->x_,     &self->top_,   &self->swing_,   &self->arrived_, &self->hover_,
            &self->badges_, &self->scale_, &self->ringing_, &self->copied_};
}

void TolpedView::finish() {
    // Steps go before motions because they set new targets: a nudge leaves the swing aimed at its
    // amount until its settling step aims it at 0. Steps queued by a step are run too, until none
    // is left.
    while (!steps_.empty()) {
        Step step = std::move(steps_.front());
        steps_.erase(steps_.begin());
        step.action(step.at);
    }
    for (Motion* motion : motions())
        motion->set(motion->target());
}

bool TolpedView::moving(double now) const {
    // A waiting step counts as movement, since all motions may stand still during a breeze's
    // delay.
    if (!steps_.empty())
        return true;
    for (const Motion* motion : motions()) {
        if (motion->moving(now))
            return true;
    }
    return false;
}

double TolpedView::badgeOpacity(double now) const {
    return dragging_ ? 0 : std::clamp(badges_.value(now), 0.0, 1.0);
}

// --- Geometry ---

double TolpedView::cardTop(const Tolped& card) {
    const bool note = card.payload.kind() == Payload::Kind::note;
    const double clipHeight = card.pinned ? PinMark(note).size().height() : Narvel(note).size().height();
    // The clip overlaps the card by 22 on a note and by 12 on others: with a clip 30 high, a text
    // card's top lies 18 below the hanging point. The choice of clip must match clipSize and
    // paintClip.
    return clipHeight + (note ? -22 : -12);
}

QSizeF TolpedView::clipSize() const {
    const bool note = item_.payload.kind() == Payload::Kind::note;
    return item_.pinned ? PinMark(note).size() : Narvel(note).size();
}

QRectF TolpedView::cardRect() const {
    return localCardRect().translated(restingPoint());
}

QRectF TolpedView::reach(double now) const {
    // A hovered, pressed or flashing card also covers its grown shadow, its growth about its
    // top and the "Copied" flash below it.
    const QRectF card = localCardRect();
    // Hovering scales by 1.035, half of the extra width going to either side. A card of 158 by 112
    // gets about 10.8 more at each side and 35.9 more below.
    const double grow = card.width() * 0.0175 + 8;
    const QRectF local = atRest(now) ? restingBounds()
                                     : restingBounds().adjusted(-grow, -2, grow, card.height() * 0.035 + 32);
    QTransform placed;
    const QPointF carried = carriedTo(now);
    placed.translate(carried.x(), carried.y());
    // Translating first makes the turn go round the hanging point. mapRect then gives the upright
    // box round the turned one, and the extra 1 leaves room for smoothed edges.
    placed.rotate(swing_.value(now) + item_.tilt);
    return placed.mapRect(local).adjusted(-1, -1, 1, 1);
}

// Also true when nothing moves at all, so changesOnScreenBy asks moving first.
bool TolpedView::onlySwinging(double now) const {
    for (const Motion* motion : motions())
        if (motion != &swing_ && motion->moving(now))
            return false;
    return true;
}

// Tells whether the card's travel averages less than speed units a second from now to until, with
// nothing but place, arrival and swing in motion. At a speed of 10 over 0.1 it must travel less
// than 1. The swing itself is not measured, and an empty span gives false.
bool TolpedView::onlyCreeping(double now, double until, double speed) const {
    for (const Motion* motion : motions()) {
        const bool carries = motion == &x_ || motion == &top_ || motion == &arrived_;
        if (motion != &swing_ && !carries && motion->moving(now))
            return false;
    }
    const QPointF moved = carriedTo(until) - carriedTo(now);
    return std::hypot(moved.x(), moved.y()) < speed * (until - now);
}

// Where the card hangs, with what is left of its drop as it arrives.
QPointF TolpedView::carriedTo(double now) const {
    // An arrival of 0 hangs the card 46 too high, and one of 1.1 puts it 4.6 too low. paint works
    // out the same point, and reach relies on the two agreeing.
    return hangingPoint(now) - QPointF(0, arrivalDrop * (1 - arrived_.value(now)));
}

bool TolpedView::changesOnScreenBy(double later, double pixelRatio) const {
    const bool stepDue = std::any_of(steps_.cbegin(), steps_.cend(),
                                     [later](const Step& step) { return step.at <= later; });
    // A card that has stopped by then counts as changed, which gives its final position a frame.
    // Of a card that only swings, just a turn large enough to see counts.
    return stepDue || !moving(later) || !onlySwinging(later) ||
           turnShowsSinceDrawn(later, pixelRatio);
}

bool TolpedView::turnShowsSinceDrawn(double now, double pixelRatio) const {
    // The point of the card farthest from where it hangs moves the most.
    const QRectF bounds = restingBounds();
    double reach = 0;
    for (const QPointF& corner : {bounds.topLeft(), bounds.topRight(), bounds.bottomLeft(), bounds.bottomRight()})
        reach = std::max(reach, std::hypot(corner.x(), corner.y()));
    // Angle in radians times distance is the length of the arc, compared with half a device pixel.
    // For a corner 150 away at a ratio of 2, a turn of 0.1 degrees gives 0.52 and shows, while
    // 0.09 gives 0.47 and does not.
    const double turned = std::abs(swing_.value(now) - drawnSwing_) * std::numbers::pi / 180;
    return turned * reach * pixelRatio >= 0.5;
}

// --- What the card shows ---

QColor TolpedView::ink(const QColor& fill) {
    const QColor rgb = fill.toRgb();
    if (!rgb.isValid())
        return Qt::white;
    // Green weighs most and blue least, as the eye sees them: pure red has 0.299 and takes white
    // ink, pure yellow 0.886 and takes black.
    const double luma = 0.299 * rgb.redF() + 0.587 * rgb.greenF() + 0.114 * rgb.blueF();
    // A grey of luma 0.6 takes white ink; the margin keeps rounding from deciding that.
    return luma > 0.6 + 1e-6 ? QColor(Qt::black) : QColor(Qt::white);
}

QString TolpedView::zoomSymbol(const Payload& payload) {
    switch (payload.kind()) {
    case Payload::Kind::image:
        return QStringLiteral("magnifyingglass");
    case Payload::Kind::text:
        return PayloadCard::isLink(payload) ? QStringLiteral("safari.fill") : QStringLiteral("magnifyingglass");
    case Payload::Kind::file: {
        const QList<QUrl>& files = payload.asFile()->urls;
        // An empty list goes this way too, which keeps first() below from being called on it.
        if (files.size() != 1)
            return QStringLiteral("list.bullet");
        return QFileInfo(files.first().toLocalFile()).isDir() ? QStringLiteral("folder.fill.badge.plus")
                                                              : QStringLiteral("magnifyingglass");
    }
    case Payload::Kind::note:
        return QStringLiteral("square.and.pencil");
    }
    return QStringLiteral("magnifyingglass");
}

int TolpedView::textLines(const Tolped& card) {
    const Payload::Text* text = card.payload.asText();
    if (!text)
        return 5;
    const bool captioned = card.origin.caption(card.payload, 132).has_value();
    // Plain text gets 5 lines and code 6, and a caption takes the room of one: captioned plain
    // text gets 4.
    return 5 + (text->isCode ? 1 : 0) - (captioned ? 1 : 0);
}

QSizeF TolpedView::photoSize(const Tolped& card) {
    const QSizeF outer = PayloadCard::outerSize(card);
    return {outer.width() - 8, outer.height() - 8};
}

QList<QUrl> TolpedView::urls(const Payload& payload) {
    if (const Payload::Image* image = payload.asImage())
        return {image->url};
    if (const Payload::File* file = payload.asFile())
        return file->urls;
    return {};
}

bool TolpedView::fileMissing(const Payload& payload) {
    const QList<QUrl> files = urls(payload);
    // Payloads without files give an empty list, for which any_of is false, so text and notes are
    // not missing.
    return std::any_of(files.begin(), files.end(),
                       [](const QUrl& url) { return !QFileInfo::exists(url.toLocalFile()); });
}

QString TolpedView::missingLabel(const Payload& payload) {
    const QList<QUrl> files = urls(payload);
    // Expects a payload for which fileMissing is true: with all its files in place it would still
    // say that some were deleted.
    const bool anyLeft = std::any_of(files.begin(), files.end(),
                                     [](const QUrl& url) { return QFileInfo::exists(url.toLocalFile()); });
    return Localization::string(anyLeft ? QStringLiteral("Some files deleted") : QStringLiteral("Original file deleted"));
}

QString TolpedView::countLabel(const Payload& payload) {
    const qsizetype count = urls(payload).size();
    if (count == 1)
        return Localization::string(QStringLiteral("1 file"));
    return Localization::string(QStringLiteral("%lld files")).replace(QStringLiteral("%lld"), QString::number(count));
}

// --- Painting ---

void TolpedView::paint(QPainter& painter, double now, bool dark) const {
    const double arrival = arrived_.value(now);
    painter.save();
    painter.translate(hangingPoint(now) + QPointF(0, -arrivalDrop * (1 - arrival)));
    // Clamped because a springing value can run past 1.
    painter.setOpacity(std::clamp(arrival, 0.0, 1.0));
    // On a screen of ratio 1.5 the pictures are made at 3. A painter without a device counts as 1.
    const double pixelRatio = oversampling * (painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
    const double swing = swing_.value(now);
    // Kept even though paint is const: turnShowsSinceDrawn measures the next turn against the
    // angle last drawn.
    drawnSwing_ = swing;
    if (atRest(now) && std::abs(swing) < restingSwing && TurnedLayer::canPlace(painter)) {
        const QRectF bounds = restingBounds();
        const QImage& picture = resting_.image(bounds, dark, pixelRatio, [this](QPainter& into, bool isDark) {
            paintResting(into, isDark);
        });
        // Placed at the bare tilt; the swing left out here is under a hundredth of a degree.
        turned_.draw(painter, picture, bounds, item_.tilt);
        swingPicture_.forget();
        painter.restore();
        return;
    }
    // A still card comes here as well when canPlace refuses the painter.
    if (atRest(now)) {
        // Only swinging: the resting picture, turned to the card's angle.
        const QRectF bounds = restingBounds();
        const QImage& resting = resting_.image(bounds, dark, pixelRatio, [this](QPainter& into, bool isDark) {
            paintResting(into, isDark);
        });
        TurnedLayer::drawTurning(painter, swingPicture_.of(resting, pixelRatio / oversampling), bounds,
                                 swing + item_.tilt);
    } else {
        // The origin is already at the hanging point, so the card turns about its clip, which is
        // painted last to lie over the card's edge.
        painter.rotate(swing + item_.tilt);
        paintCard(painter, now, dark, pixelRatio);
        paintClip(painter);
    }
    painter.restore();
}

void TolpedView::forgetPictures() {
    body_.forget();
    resting_.forget();
    turned_.forget();
    swingPicture_.forget();
}

// Nothing about the card but its place and turn differs from how it rests.
bool TolpedView::atRest(double now) const {
    const bool ringing = item_.payload.kind() == Payload::Kind::note && ringing_.value(now) > 0.001;
    // The limits of 0.001 for ring, badges and flash are those below which their painting draws
    // nothing, so changing over to the resting picture takes nothing visible away.
    return !dragging_ && !ringing && hover_.value(now) <= 0.001 && std::abs(scale_.value(now) - 1) < 1e-4 &&
           badgeOpacity(now) <= 0.001 && copied_.value(now) <= 0.001;
}

void TolpedView::measure() {
    const Payload::Text* text = item_.payload.asText();
    faceText_ = text ? TextCardFace::shownText(text->text) : QString();
    const QSizeF size = PayloadCard::outerSize(item_);
    localCardRect_ = QRectF(-size.width() / 2, cardTop(item_), size.width(), size.height());
    // A radius of 10 gives a margin of 16. Moved down by 5 with the shadow, it reaches 11 above
    // the card and 21 below.
    const double shadowMargin = std::ceil(shadowRadius * 1.5) + 1;
    const QRectF shadow =
        localCardRect_.adjusted(-shadowMargin, -shadowMargin, shadowMargin, shadowMargin)
            .translated(0, shadowDrop);
    const QSizeF clip = clipSize();
    // Rounded outwards to whole units, so neither shadow nor clip loses a fraction at the
    // picture's edge.
    restingBounds_ =
        shadow.united(QRectF(-clip.width() / 2, 0, clip.width(), clip.height())).toAlignedRect();
}

void TolpedView::paintResting(QPainter& painter, bool dark) const {
    const QRectF card = localCardRect();
    // Must match what paintCard draws with no hover and a scale of 1, or the card would jump as it
    // comes to rest.
    SoftShadow::paintRoundedRect(painter, card, cornerRadius, QColor(0, 0, 0, qRound(255 * shadowAlpha)), shadowRadius,
                                 QPointF(0, shadowDrop));
    paintBody(painter, card, dark);
    paintClip(painter);
}

void TolpedView::paintCard(QPainter& painter, double now, bool dark, double pixelRatio) const {
    const QRectF card = localCardRect();
    const double hover = std::clamp(hover_.value(now), 0.0, 1.0);
    // setOpacity replaces the old value, so the fade of an arriving card has to be multiplied in
    // by hand.
    const double baseOpacity = painter.opacity();

    painter.save();
    painter.setOpacity(baseOpacity * (dragging_ ? 0.45 : 1.0));
    const double scale = scale_.value(now);
    // Scales about the middle of the top edge, which stays under the clip. At 1.035 the bottom of
    // a card 112 high goes down by 3.92.
    painter.translate(0, card.top());
    painter.scale(scale, scale);
    painter.translate(0, -card.top());
    painter.setRenderHint(QPainter::Antialiasing);

    SoftShadow::paintRoundedRect(painter, card, cornerRadius,
                                 QColor(0, 0, 0, qRound(255 * (shadowAlpha + 0.08 * hover))),
                                 shadowRadius + 4 * hover, QPointF(0, shadowDrop + 3 * hover));
    // The body image has a clear margin, so its tilted edges need no antialiasing.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bodyBounds = card.adjusted(-bodyMargin, -bodyMargin, bodyMargin, bodyMargin);
    // Only the body comes from a cached image; the shadow changes with hovering and is painted
    // anew.
    painter.drawImage(bodyBounds, body_.image(bodyBounds, dark, pixelRatio, [this, card](QPainter& into, bool isDark) {
        paintBody(into, card, isDark);
    }));
    painter.setRenderHint(QPainter::Antialiasing);

    const double ringing = item_.payload.kind() == Payload::Kind::note ? ringing_.value(now) : 0;
    if (ringing > 0.001) {
        QColor clay = Vux::clay();
        clay.setAlphaF(float(std::clamp(ringing, 0.0, 1.0)));
        QPainterPath border;
        // Inset by half the pen's width of 2, so the ring stays within the card; the radius
        // shrinks by as much to keep the corners parallel.
        border.addRoundedRect(card.adjusted(1, 1, -1, -1), cornerRadius - 1, cornerRadius - 1);
        painter.strokePath(border, QPen(clay, 2));
    }
    painter.restore();

    // After the restore, so badges and flash neither grow with the card nor take on the 0.45 of a
    // drag.
    paintBadges(painter, card, now, dark);
    paintCopiedFlash(painter, card, now, dark);
}

// Frost, face and rims of the card in that rectangle.
void TolpedView::paintBody(QPainter& painter, const QRectF& card, bool dark) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath shape;
    shape.addRoundedRect(card, cornerRadius, cornerRadius);
    painter.fillPath(shape, LinePalette::ultraThinMaterial(dark));
    paintFace(painter, card, dark);
    Glass::strokeRim(painter, shape, card, dark);
    QPainterPath outside;
    // The middle of this hairline lies 0.5 outside the card, so it reaches out 0.75, within
    // bodyMargin.
    outside.addRoundedRect(card.adjusted(-0.5, -0.5, 0.5, 0.5), cornerRadius + 0.5, cornerRadius + 0.5);
    painter.strokePath(outside, QPen(Edge::rim().in(dark), 0.5));
    painter.restore();
}

void TolpedView::paintFace(QPainter& painter, const QRectF& card, bool dark) const {
    switch (item_.payload.kind()) {
    case Payload::Kind::image:
        PictureCardFace::paint(painter, item_, card, missing_);
        break;
    case Payload::Kind::text:
        TextCardFace::paint(painter, item_, faceText_, card, dark);
        break;
    case Payload::Kind::file:
        FileCardFace::paint(painter, item_, card, dark, missing_);
        break;
    case Payload::Kind::note:
        NoteCardFace::paint(painter, item_, card, dark, noteState_);
        break;
    }
}

void TolpedView::paintBadges(QPainter& painter, const QRectF& card, double now, bool dark) const {
    const double opacity = badgeOpacity(now);
    if (opacity <= 0.001)
        return;
    // Badges grow from 0.6 to full size as they fade in; halfway they stand at 0.8.
    const double scale = 0.6 + 0.4 * std::clamp(badges_.value(now), 0.0, 1.0);
    const QPointF corners[] = {
        {card.left() + badgeInset + badgeSize / 2, card.top() + badgeInset + badgeSize / 2},
        {card.right() - badgeInset - badgeSize / 2, card.top() + badgeInset + badgeSize / 2},
    };
    const QString symbols[] = {QStringLiteral("xmark"), zoomSymbol(item_.payload)};
    for (int i = 0; i < 2; ++i) {
        painter.save();
        // Multiplied within its own save, so the second badge does not inherit the first one's
        // fade.
        painter.setOpacity(painter.opacity() * opacity);
        painter.translate(corners[i]);
        painter.scale(scale, scale);
        Glass::paintCircle(painter, QRectF(-badgeSize / 2, -badgeSize / 2, badgeSize, badgeSize), dark);
        Symbol::paint(painter, symbols[i], QRectF(-4.5, -4.5, 9, 9), LinePalette::primary(dark));
        painter.restore();
    }
}

void TolpedView::paintCopiedFlash(QPainter& painter, const QRectF& card, double now, bool dark) const {
    const double shown = std::clamp(copied_.value(now), 0.0, 1.0);
    if (shown <= 0.001)
        return;
    const QFont font = Vux::systemFont(11, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const QString text = Localization::string(QStringLiteral("Copied"));
    const double glyph = 11;
    const double gap = 4;
    const QSizeF size(10 + glyph + gap + metrics.horizontalAdvance(text) + 10, 5 + metrics.height() + 5);
    // The label slides down as it appears, from 12 to 16 below the card's bottom edge; the 32 that
    // reach adds below leaves room for it.
    const double bottom = card.bottom() + 16 - 4 * (1 - shown);
    const QRectF label(-size.width() / 2, bottom - size.height(), size.width(), size.height());

    painter.save();
    painter.setOpacity(painter.opacity() * shown);
    Glass::paintCapsule(painter, label, dark);
    const QRectF mark(label.left() + 10, label.center().y() - glyph / 2, glyph, glyph);
    Symbol::paint(painter, QStringLiteral("checkmark"), mark, LinePalette::primary(dark));
    painter.setFont(font);
    painter.setPen(LinePalette::primary(dark));
    painter.drawText(QPointF(mark.right() + gap, label.top() + 5 + metrics.ascent()), text);
    painter.restore();
}

void TolpedView::paintClip(QPainter& painter) const {
    const bool note = item_.payload.kind() == Payload::Kind::note;
    // The origin is the hanging point, and the clip is chosen as in clipSize, from which
    // restingBounds_ takes its room.
    if (item_.pinned)
        PinMark(note).paint(painter, QPointF(0, 0));
    else
        Narvel(note).paint(painter, QPointF(0, 0));
}

} // namespace quillane
