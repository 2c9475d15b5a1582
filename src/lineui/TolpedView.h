#pragma once

#include "core/Tolped.h"
#include "lineui/CachedLayer.h"
#include "lineui/TurnedLayer.h"
#include "lineui/GrabView.h"
#include "lineui/Motion.h"
#include "lineui/NoteCardFace.h"
#include "lineui/SwingPicture.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace quillane {

// One card hanging on the line: what it shows and how it moves. Not a widget; the line
// view keeps one per card of the page, for as long as the card stays on the page, and
// paints it. Times are seconds on the line view's clock.
class TolpedView {
public:
    // A new card arrives: it drops in from 46 above and swings from 16° back to rest.
    TolpedView(const Tolped& item, double now);
    // Its pending steps refer to it, so a card view stays where it was made.
    TolpedView(const TolpedView&) = delete;
    TolpedView& operator=(const TolpedView&) = delete;

    const Tolped& item() const { return item_; }
    // The card as the line holds it now (thumbnail, pin, files…).
    void setItem(const Tolped& item);

    // Where the card hangs: the top centre of its frame, in line coordinates.
    void place(QPointF hangingPoint, double now, std::optional<Motion::Spring> slide);
    QPointF restingPoint() const { return {x_.target(), top_.target()}; }
    QPointF hangingPoint(double now) const { return {x_.value(now), top_.value(now)}; }

    void setHovering(bool hovering, double now);
    bool hovering() const { return hovering_; }
    void setPressed(bool pressed, double now);
    void setDragging(bool dragging) { dragging_ = dragging; }
    // Swings the card by 3° when it becomes the copied card.
    void setCopied(bool copied, double now);
    void setRinging(bool ringing, double now);

    // The pointer layer over the card.
    GrabView& grab() { return grab_; }
    const GrabView& grab() const { return grab_; }
    // What a note card shows besides its note: scroll offset, ringing, playback, reminder.
    const NoteCardFace::State& noteState() const { return noteState_; }
    void setNoteState(const NoteCardFace::State& state);

    // The gust: after up to 0.35 s, a swing of 1.6 to 3.4°.
    void breeze(double now);
    // Swings out by `amount` degrees over 0.3 s, then springs back.
    void nudge(double amount, double now);

    // Runs the steps that have come due.
    void advance(double now);
    // Runs every step and ends every motion where it was going: nobody sees the card move.
    void finish();
    bool moving(double now) const;
    // Nothing moves but the turn (a gust, the end of an arrival): slow enough for half the
    // frame rate.
    bool onlySwinging(double now) const;
    // Besides its turn, nothing moves the card from `now` to `until` by more than `speed`
    // points a second: it creeps into place (the tail of a shift or of an arrival), and frames
    // at those two times move it no farther than frames at twice the rate at twice that speed.
    bool onlyCreeping(double now, double until, double speed) const;
    // Whether the turn has moved some point of the card by half a device pixel since the
    // card was last drawn: a smaller turn would not show on the screen.
    bool turnShowsSinceDrawn(double now, double pixelRatio) const;
    // Whether the card, moving now, would be drawn otherwise at `later` than it was last drawn:
    // a step falls due, it comes to rest, more than its turn moves, or its turn shows.
    bool changesOnScreenBy(double later, double pixelRatio) const;
    // The turn, in degrees, the card was last drawn at.
    double drawnSwing() const { return drawnSwing_; }

    const Motion& swing() const { return swing_; }
    double scale(double now) const { return scale_.value(now); }
    double badgeOpacity(double now) const;

    // The framed card without its clip, where it rests (line coordinates, no slide).
    QRectF cardRect() const;
    // Everything the card covers at this moment (line coordinates, no slide): where it
    // hangs, turned as it is, hovered or copied.
    QRectF reach(double now) const;
    void paint(QPainter& painter, double now, bool dark) const;

    // Black or white, whichever reads on the fill.
    static QColor ink(const QColor& fill);
    // The symbol of the zoom badge for the payload.
    static QString zoomSymbol(const Payload& payload);
    // How many lines of text a text card shows.
    static int textLines(const Tolped& card);
    // The size the picture of a picture card is drawn at: the card's outer size less its
    // 4 pt border, so that drawing, layout and pointer handling agree on the card.
    static QSizeF photoSize(const Tolped& card);
    // The files a card points at: the picture, or the files in order.
    static QList<QUrl> urls(const Payload& payload);
    static bool fileMissing(const Payload& payload);
    static QString missingLabel(const Payload& payload);
    static QString countLabel(const Payload& payload);
    // From the top of the card's frame to the top of the card, under the clip or pin.
    static double cardTop(const Tolped& card);

    // Lets go of the kept pictures of the card (resting, turned, swinging); the next paint
    // draws them again.
    void forgetPictures();
    bool keepsPictures() const { return !body_.isEmpty() || !resting_.isEmpty(); }

private:
    struct Step {
        double at;
        std::function<void(double at)> action;
    };

    // Every animated number of the card.
    std::array<Motion*, 9> motions() const;
    void arrive(double now);
    void schedule(double at, std::function<void(double)> action);
    void aimScale(double now, bool pressChanged);
    QSizeF clipSize() const;
    QRectF localCardRect() const { return localCardRect_; }
    QPointF carriedTo(double now) const;
    void paintCard(QPainter& painter, double now, bool dark, double pixelRatio) const;
    void paintFace(QPainter& painter, const QRectF& card, bool dark) const;
    void paintBody(QPainter& painter, const QRectF& card, bool dark) const;
    // A card that is not hovered, pressed, dragged, ringing or flashing is drawn from one
    // picture of itself with its shadow and clip.
    bool atRest(double now) const;
    QRectF restingBounds() const { return restingBounds_; }
    // The card's rectangles and a text card's shown text follow its item alone (a note's is
    // laid out from its text).
    void measure();
    void paintResting(QPainter& painter, bool dark) const;
    void paintBadges(QPainter& painter, const QRectF& card, double now, bool dark) const;
    void paintCopiedFlash(QPainter& painter, const QRectF& card, double now, bool dark) const;
    void paintClip(QPainter& painter) const;

    Tolped item_;
    bool missing_ = false;
    QRectF localCardRect_;
    QRectF restingBounds_;
    QString faceText_;
    Motion x_{0, Motion::pixelTolerance};
    Motion top_{0, Motion::pixelTolerance};
    Motion swing_{0, Motion::degreeTolerance};
    // The arrival drops the card by 46: a hundredth of it is under half a pixel.
    Motion arrived_{0, 0.01};
    Motion hover_;
    Motion badges_;
    Motion scale_{1, 0.003};
    Motion ringing_;
    Motion copied_;
    bool hovering_ = false;
    bool pressed_ = false;
    bool dragging_ = false;
    bool copiedNow_ = false;
    bool ringingNow_ = false;
    std::vector<Step> steps_;
    GrabView grab_;
    NoteCardFace::State noteState_;
    // The body alone (for a hovered or pressed card) and the whole card at rest, drawn once
    // and redrawn only when the card, the appearance or the screen's pixel ratio changes.
    mutable CachedLayer body_;
    mutable CachedLayer resting_;
    mutable TurnedLayer turned_;  // the resting picture at the card's tilt
    mutable SwingPicture swingPicture_;
    mutable double drawnSwing_ = 0;
};

} // namespace quillane
