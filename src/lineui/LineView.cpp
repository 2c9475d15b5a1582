#include "lineui/LineView.h"

#include "lineui/Hint.h"
#include "lineui/Layout.h"
#include "lineui/Pager.h"
#include "lineui/Rope.h"
#include "platform/Appearance.h"
#include "platform/FreedMemory.h"
#include "platform/SystemLog.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>

namespace quillane {

namespace {

const Motion::Spring pageSpring = Motion::Spring::response(0.55, 0.78);
const Motion::Spring revealSpring = Motion::Spring::response(0.42, 0.82);
constexpr double hideDuration = 0.22;
// Points a second below which the last steps of the slide and of the cards' shifts are drawn
// at half the frame rate: a spring's overshoot of a pixel or two, well under a pixel a frame.
constexpr double creepingSpeed = 30;
constexpr double hintFadeDuration = 0.3;

} // namespace

LineView::LineView(Line& line, QWidget* parent, Clock clock)
    : QWidget(parent), line_(line), clock_(std::move(clock)) {
    steady_.start();
    if (!clock_)
        clock_ = [this] { return steady_.nsecsElapsed() / 1e9; };
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    grabArea_.setDragSource(this);

    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, &LineView::tick);

    slide_.set(line_.revealed() ? 0 : Layout::hiddenOffset(line_.deck()));
    deckEmpty_ = Layout::deckEmpty(line_.deck() == Line::Deck::notes ? line_.notes() : line_.items());
    hint_.set(deckEmpty_ ? 1 : 0);
    pager_ = new Pager(line_, this);
    connect(pager_, &Pager::frameChanged, this, &LineView::reportPagerRect);
    serverFrames_.beforeQtPaints = [this] {
        if (slide_.moving(now()))
            placePager(slide_.value(now()));
    };
    connectLine();
    relayout(false);
    letGoTimer_.setSingleShot(true);
    letGoTimer_.setInterval(picturesKeptHiddenMs);
    connect(&letGoTimer_, &QTimer::timeout, this, &LineView::letGoOfPictures);
}

LineView::~LineView() = default;

void LineView::showEvent(QShowEvent* event) {
    letGoTimer_.stop();
    QWidget::showEvent(event);
}

void LineView::hideEvent(QHideEvent* event) {
    letGoTimer_.start();
    QWidget::hideEvent(event);
}

void LineView::letGoOfPictures() {
    for (auto& card : cards_)
        card->forgetPictures();
    marksLayer_.forget();
    serverFrames_.letGo();
    FreedMemory::giveBack();
}

void LineView::connectLine() {
    // Before the relayout below, so that the new deck's frames are reported where it hides.
    connect(&line_, &Line::deckChanged, this, [this] {
        if (!line_.revealed())
            slide_.set(Layout::hiddenOffset(line_.deck()));
    });
    for (auto signal : {&Line::itemsChanged, &Line::notesChanged, &Line::deckChanged, &Line::panOffsetChanged,
                        &Line::queryChanged, &Line::isSearchingChanged, &Line::showingChanged,
                        &Line::showingPinnedChanged, &Line::showingRecordingsChanged, &Line::showingTintsChanged,
                        &Line::dateRangeChanged})
        connect(&line_, signal, this, [this] { relayout(true); });
    connect(&line_, &Line::revealedChanged, this, &LineView::slide);
    connect(&line_, &Line::gustChanged, this, &LineView::blowGust);
    for (auto signal : {&Line::copiedIDChanged, &Line::pressedIDChanged, &Line::draggingIDChanged,
                        &Line::ringingNoteIDsChanged})
        connect(&line_, signal, this, &LineView::applyCardFlags);
    for (auto signal : {&Line::showsNoteMarkChanged, &Line::showsPropMarkChanged, &Line::proppedChanged}) {
        connect(&line_, signal, this, [this] {
            marksLayer_.forget();
            reportRects();
            update();
        });
    }
}

int LineView::pageSize() const {
    return Layout::pageSize(line_.deck(), width());
}

QList<const TolpedView*> LineView::cardViews() const {
    QList<const TolpedView*> views;
    for (const auto& card : cards_)
        views.append(card.get());
    return views;
}

const TolpedView* LineView::cardView(const QUuid& id) const {
    for (const auto& card : cards_) {
        if (card->item().id == id)
            return card.get();
    }
    return nullptr;
}

double LineView::slideOffset() const {
    return slide_.value(now());
}

double LineView::hintOpacity() const {
    return std::clamp(hint_.value(now()), 0.0, 1.0);
}

QPointF LineView::marksCentre() const {
    return Layout::marksCentre(width());
}

// The deepest card of the whole deck sets it: worked out once for each change of the line,
// not on every frame (a deck may hold a thousand cards).
QPointF LineView::pagerCentre() const {
    if (!pillDepth_)
        pillDepth_ = Layout::pillDepth(line_);
    return Layout::pagerCentre(width(), *pillDepth_);
}

bool LineView::showsPager() const {
    return qsizetype(cards_.size()) < line_.matchingCount() || line_.narrows() || line_.isSearching();
}

void LineView::reportPagerRect(const QRectF& rect) {
    if (rect.isNull()) {
        line_.clearPagerRect();
        return;
    }
    const bool moved = rect != line_.pagerRect();
    line_.setPagerRect(rect);
    if (moved) {
        qCDebug(lineDebugLog, "Pill in panel at %ld,%ld %ldx%ld", long(rect.x()), long(rect.y()), long(rect.width()),
               long(rect.height()));
    }
}

void LineView::setCardServices(CardServices services) {
    services_ = std::move(services);
    refreshNoteFaces();
    update();
}

void LineView::notePlayerChanged() {
    refreshNoteFaces();
}

// --- Layout ---

// Cards that stay on a page whose order changed slide to their new places when `animated`;
// new cards arrive in place.
void LineView::relayout(bool animated) {
    pillDepth_.reset();
    const double t = now();
    const double w = width();
    const Line::Deck deck = line_.deck();
    const QList<Tolped> page = line_.visibleItems(pageSize());
    QList<QUuid> ids;
    for (const Tolped& card : page)
        ids.append(card.id);
    const bool pageMoved = animated && ids != pageIDs_;

    std::vector<std::unique_ptr<TolpedView>> kept;
    const QList<double> xs = Layout::cardXs(deck, w, int(page.size()));
    for (qsizetype i = 0; i < page.size(); ++i) {
        if (!page[i].thumb && page[i].payload.asImage())
            line_.wantThumbnail(page[i].id);
        const QPointF hangingPoint(xs[i], Layout::ropeY(xs[i], w) - Layout::clipRise);
        auto existing = std::find_if(cards_.begin(), cards_.end(),
                                     [&](const auto& view) { return view && view->item().id == page[i].id; });
        if (existing != cards_.end()) {
            (*existing)->setItem(page[i]);
            wireCard(**existing);
            (*existing)->place(hangingPoint, t, pageMoved ? std::optional(pageSpring) : std::nullopt);
            kept.push_back(std::move(*existing));
        } else {
            auto view = std::make_unique<TolpedView>(page[i], t);
            view->place(hangingPoint, t, std::nullopt);
            view->setDragging(line_.draggingID() == page[i].id);
            wireCard(*view);
            kept.push_back(std::move(view));
        }
    }
    cards_ = std::move(kept);
    pageIDs_ = ids;
    refreshNoteFaces();

    const bool empty = Layout::deckEmpty(deck == Line::Deck::notes ? line_.notes() : line_.items());
    if (empty != deckEmpty_) {
        deckEmpty_ = empty;
        hint_.easeTo(empty ? 1 : 0, QEasingCurve::InOutQuad, hintFadeDuration, t);
    }
    reportRects();
    if (pointer_)
        hover(*pointer_);
    animate();
    update();
}

void LineView::slide() {
    const double t = now();
    if (line_.revealed())
        slide_.springTo(0, revealSpring, t);
    else
        slide_.easeTo(Layout::hiddenOffset(line_.deck()), QEasingCurve::InQuad, hideDuration, t);
    slideReported_ = false;
    reportRects();
    animate();
}

void LineView::blowGust() {
    const double t = now();
    for (auto& card : cards_)
        card->breeze(t);
    animate();
}

void LineView::applyCardFlags() {
    const double t = now();
    for (auto& card : cards_) {
        const QUuid id = card->item().id;
        card->setPressed(line_.pressedID() == id, t);
        card->setDragging(line_.draggingID() == id);
        card->setCopied(line_.copiedID() == id, t);
        card->setRinging(line_.ringingNoteIDs().contains(id), t);
    }
    refreshNoteFaces();
    animate();
    update();
}

// The frames of the page's cards and of the marks row, moved with the slide.
void LineView::reportRects(bool placingPager) {
    const double offset = slide_.value(now());
    QHash<QUuid, QRectF> rects;
    for (const auto& card : cards_) {
        if (!card->item().falling)
            rects.insert(card->item().id, card->cardRect().translated(0, offset));
    }
    line_.setHitRects(rects);
    const QList<RopeMark> marks = RopeMarks::visibleMarks(line_);
    if (marks.isEmpty())
        line_.clearPlusRect();
    else
        line_.setPlusRect(RopeMarks::rowRect(marksCentre(), int(marks.size())).translated(0, offset));
    if (placingPager)
        placePager(pagerStandsAt(offset));
}

void LineView::placePager(double offset) {
    pager_->setFigures(int(cards_.size()), pageSize());
    pager_->follow(pagerCentre() + QPointF(0, offset), showsPager());
    pagerOffset_ = offset;
}

// While the line slides, the pager waits where it stands: the server's frames draw it along,
// and it is put in its place before Qt paints.
double LineView::pagerStandsAt(double slid) const {
    return slide_.moving(now()) ? pagerOffset_ : slid;
}

// --- Cards ---

void LineView::wireCard(TolpedView& card) {
    TolpedView* view = &card;
    grabArea_.configure(card.grab(), card.item(), card.noteState().scroll, [this, view](double scroll) {
        NoteCardFace::State state = view->noteState();
        state.scroll = scroll;
        view->setNoteState(state);
        update();
    });
}

// Only the note cards whose face changed draw again.
void LineView::refreshNoteFaces() {
    const std::optional<QString> playing = services_.playingName ? services_.playingName() : std::nullopt;
    const int played = services_.playedBars ? services_.playedBars() : 0;
    for (auto& card : cards_) {
        const Payload::NoteCase* note = card->item().payload.asNote();
        if (!note)
            continue;
        NoteCardFace::State state = card->noteState();
        state.ringing = line_.ringingNoteIDs().contains(card->item().id);
        const bool recorded = note->note.recording.has_value();
        state.playingName = recorded && playing == note->note.recording->name ? playing : std::nullopt;
        state.playedBars = state.playingName ? played : 0;
        state.reminderCaption = services_.reminderCaption && note->note.remindAt
                                    ? services_.reminderCaption(note->note)
                                    : std::nullopt;
        if (state == card->noteState())
            continue;
        card->setNoteState(state);
        update(card->reach(now()).translated(0, slide_.value(now())).toAlignedRect());
    }
}

// --- Animation ---

// The panel may be shown a moment after the motion starts (the slide down is asked before
// the panel comes on screen): the first frame decides whether anyone sees it.
void LineView::animate() {
    // A timer sleeping through quiet ticks, or at half the rate, is woken for what starts now.
    if (frameTimer_.isActive() && frameTimer_.remainingTime() <= std::ceil(pacer_.periodMs()))
        return;
    const QScreen* display = screen();
    const double rate = display && display->refreshRate() > 1 ? display->refreshRate() : 60.0;
    pacer_.setPeriod(1000.0 / rate);
    frameTimer_.start(pacer_.start(steadyMs()));
}

// Off screen nothing is drawn: whatever moves is at once where it was going.
void LineView::finishMotion() {
    frameTimer_.stop();
    serverFrames_.settle();
    for (auto& card : cards_)
        card->finish();
    slide_.set(slide_.target());
    hint_.set(hint_.target());
    if (!slideReported_) {
        slideReported_ = true;
        reportRects();
    }
}

void LineView::tick() {
    if (!isVisible()) {
        finishMotion();
        return;
    }
    const double t = now();
    bool moving = slide_.moving(t) || hint_.moving(t);
    // The frames follow the slide, down to its last step; the pager waits until then.
    if (!slideReported_) {
        slideReported_ = !slide_.moving(t);
        reportRects(/*placingPager=*/slideReported_);
    }
    // While the line itself stands still, only the cards that move are drawn again.
    const bool wholeLine = moving;
    QRegion dirty;
    // Where each moving card was drawn last and where it is drawn now.
    const double slid = slide_.value(t);
    const double slidBefore = slide_.value(lastTick_);
    // Swinging cards, and a slide or cards creeping into place, are drawn at half the rate.
    bool halfRate =
        !hint_.moving(t) && (!slide_.moving(t) || std::abs(slide_.velocity(t)) < creepingSpeed);
    // Asked of the window only when a card swings.
    std::optional<double> knownRatio;
    const auto pixelRatio = [&] {
        return knownRatio ? *knownRatio : *(knownRatio = devicePixelRatioF());
    };
    for (auto& card : cards_) {
        // A card with nothing under way and nothing due (it would count as moving) is passed by.
        const bool movedBefore = card->moving(lastTick_);
        if (!movedBefore && !card->moving(t))
            continue;
        // A frame of the whole line needs no account of where each card was and is.
        const QRectF before =
            wholeLine ? QRectF() : card->reach(lastTick_).translated(0, slidBefore);
        card->advance(t);
        if (card->moving(t) || movedBefore) {
            moving = true;
            halfRate =
                halfRate && card->onlyCreeping(t, t + 2 * pacer_.periodMs() / 1000, creepingSpeed);
            if (wholeLine)
                continue;
            // A card that only swings is drawn again once its turn would show; its last step,
            // onto its resting picture, always. Where it was drawn lies within half a pixel
            // of where it was at the last tick: one pixel more around covers it.
            const bool turnTooSmall = card->moving(t) && card->onlySwinging(t) &&
                                      !card->turnShowsSinceDrawn(t, pixelRatio());
            if (!turnTooSmall)
                dirty += card->reach(t).translated(0, slid).united(before).adjusted(-1, -1, 1, 1).toAlignedRect();
        }
    }
    lastTick_ = t;
    if (wholeLine)
        redraw(slideReach(std::max(slid, slidBefore)));
    else if (!dirty.isEmpty())
        redraw(dirty);
    if (!moving) {
        frameTimer_.stop();
        serverFrames_.settle();
        return;
    }
    int periods = halfRate ? 2 : 1;
    if (halfRate && !slide_.moving(t))
        periods *= quietTicks(t, periods * pacer_.periodMs() / 1000, pixelRatio());
    frameTimer_.start(pacer_.next(steadyMs(), periods));
}

// While only turns move, the ticks that would draw nothing (a swing slow at the end of its
// sway, or dying out) are slept through: how many intervals from `t` to the first that draws.
int LineView::quietTicks(double t, double interval, double pixelRatio) const {
    constexpr int mostSlept = 8;
    QList<const TolpedView*> swinging;
    for (const auto& card : cards_)
        if (card->moving(t))
            swinging.append(card.get());
    // None moves any more: the next tick ends the motion.
    if (swinging.isEmpty())
        return 1;
    for (int ticks = 1; ticks < mostSlept; ++ticks) {
        const double later = t + ticks * interval;
        for (const TolpedView* card : std::as_const(swinging))
            if (card->changesOnScreenBy(later, pixelRatio))
                return ticks;
    }
    return mostSlept;
}

// A frame of pictures only is laid by the X server; any other goes through Qt's painting.
void LineView::redraw(const QRegion& region) {
    const QPointF pagerCentreNow = pagerCentre() + QPointF(0, slide_.value(now()));
    if (!serverFrames_.present(region, {pager_, pager_->cornerFor(pagerCentreNow)}))
        update(region);
}

// What a frame of the slide must draw again: everything the line holds ends its depth below
// the slide's offset, and beneath that the panel shows what it showed before.
QRect LineView::slideReach(double lowestOffset) const {
    const double bottom = lowestOffset - Layout::hiddenOffset(line_.deck());
    return QRect(0, 0, width(), std::clamp(int(std::ceil(bottom)) + 1, 0, height()));
}

// --- Painting ---

void LineView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    paintFrame(painter, event->region());
}

void LineView::paintFrame(QPainter& painter, const QRegion& region) {
    const double t = now();
    const double w = width();
    const bool dark = Appearance::isDark();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(0, slide_.value(t));

    Rope(w).paint(painter, dark);

    const double hint = std::clamp(hint_.value(t), 0.0, 1.0);
    if (hint > 0.001) {
        painter.save();
        painter.setOpacity(hint);
        Hint::paint(painter, Layout::hintCentre(w), line_.deck() == Line::Deck::notes, dark);
        painter.restore();
    }

    const QList<RopeMark> marks = RopeMarks::visibleMarks(line_);
    if (!marks.isEmpty()) {
        // Kept as a picture: the marks change only when shown, hidden, hovered or locked.
        const QRectF bounds = RopeMarks::rowRect(marksCentre(), int(marks.size())).adjusted(-2, -2, 2, 2).toAlignedRect();
        const double pixelRatio = devicePixelRatioF();
        painter.drawImage(bounds, marksLayer_.image(bounds, dark, pixelRatio, [&](QPainter& into, bool isDark) {
            RopeMarks::paint(into, marks, marksCentre(), line_.propped(), hoveredMark_, isDark);
        }));
    }

    // A card wholly outside what is painted leaves it as it is: a frame of one swinging card
    // paints that card and its neighbours only.
    const double slid = slide_.value(t);
    for (const auto& card : cards_) {
        if (region.intersects(card->reach(t).translated(0, slid).toAlignedRect()))
            card->paint(painter, t, dark);
    }
}

// --- Pointer ---

std::optional<int> LineView::markAt(QPointF point) const {
    const QList<RopeMark> marks = RopeMarks::visibleMarks(line_);
    if (marks.isEmpty())
        return std::nullopt;
    return RopeMarks::buttonAt(marksCentre(), int(marks.size()), point - QPointF(0, slide_.value(now())));
}

void LineView::hover(std::optional<QPointF> point) {
    const double t = now();
    const TolpedView* over = nullptr;
    if (point) {
        const QPointF inLine = *point - QPointF(0, slide_.value(t));
        for (auto card = cards_.rbegin(); card != cards_.rend() && !over; ++card) {
            if ((*card)->cardRect().contains(inLine))
                over = card->get();
        }
    }
    for (auto& card : cards_)
        card->setHovering(card.get() == over, t);
    const std::optional<int> mark = point ? markAt(*point) : std::nullopt;
    if (mark != hoveredMark_) {
        hoveredMark_ = mark;
        marksLayer_.forget();
        update();
    }
    animate();
}

void LineView::mouseMoveEvent(QMouseEvent* event) {
    if (presses_.drag(event))
        return;
    pointer_ = event->position();
    hover(*pointer_);
    QWidget::mouseMoveEvent(event);
}

void LineView::mouseDoubleClickEvent(QMouseEvent* event) {
    presses_.doubleClick(event);
}

void LineView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    presses_.release();
}

void LineView::wheelEvent(QWheelEvent* event) {
    if (presses_.scroll(event))
        event->accept();
    else
        event->ignore();
}

void LineView::leaveEvent(QEvent* event) {
    pointer_.reset();
    hover(std::nullopt);
    QWidget::leaveEvent(event);
}

void LineView::mousePressEvent(QMouseEvent* event) {
    const std::optional<int> mark = event->button() == Qt::LeftButton ? markAt(event->position()) : std::nullopt;
    if (!mark && event->button() == Qt::LeftButton && presses_.press(event))
        return;
    if (!mark) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QList<RopeMark> marks = RopeMarks::visibleMarks(line_);
    if (marks[*mark] == RopeMark::note)
        emit newNoteRequested();
    else if (line_.onPropToggle())
        line_.onPropToggle()();
    event->accept();
}

bool LineView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const std::optional<int> mark = markAt(help->pos())) {
            const QList<RopeMark> marks = RopeMarks::visibleMarks(line_);
            QToolTip::showText(help->globalPos(), RopeMarks::help(marks[*mark], line_.propped()), this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void LineView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        update();
    QWidget::changeEvent(event);
}

void LineView::contextMenuEvent(QContextMenuEvent* event) {
    const QPointF inLine = QPointF(event->pos()) - QPointF(0, slide_.value(now()));
    for (auto card = cards_.rbegin(); card != cards_.rend(); ++card) {
        if ((*card)->item().falling || !(*card)->cardRect().contains(inLine))
            continue;
        const std::unique_ptr<QMenu> menu = CardMenu::build(line_, (*card)->item(), cardMenuHooks);
        menu->exec(event->globalPos());
        event->accept();
        return;
    }
    event->ignore();
}

void LineView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout(false);
}

} // namespace quillane
