#include "app/PointerTick.h"

#include "app/FullScreen.h"
#include "app/TriggerBand.h"
#include "core/CallIfSet.h"
#include "core/DropDeck.h"
#include "core/NoteCardLayout.h"
#include "core/PayloadCard.h"
#include "core/QuillaneLog.h"
#include "platform/Defaults.h"
#include "platform/RawInput.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace quillane {

namespace {

// How far below the panel's top the rope holds a card at this x: the rope sags in the middle.
double ropeInset(double x, double width) {
    if (width <= 0)
        return 14.5;
    const double t = x / width;
    const double sag = std::min(0.018 * width, 30.0);
    return 14.5 + 4 * sag * t * (1 - t);
}

} // namespace

PointerTick::PointerTick(ShowHideStateMachine& showHide, Line& line, PanelControl& panel,
                         ShowHideClock& clock, QObject* parent)
    : QObject(parent), showHide_(showHide), line_(line), panel_(panel), clock_(clock),
      logic_(probes()) {
    watchScreens();
}

bool PointerTick::opensFromNotch() {
    const Defaults& defaults = Defaults::shared();
    if (defaults.contains(notchRevealOffKey))
        return !defaults.boolValue(notchRevealOffKey, false);
    return !defaults.boolValue(menuBarRevealOffKey, false);
}

PointerTickLogic::RestSettings PointerTick::restSettings() {
    PointerTickLogic::RestSettings settings;
    settings.opensFromNotch = opensFromNotch();
    settings.showOverFullScreen =
        Defaults::shared().boolValue(ShowHideStateMachine::showOverFullScreenKey, false);
    settings.restMs = DropDeck::restMs(DropDeck::rest());
    return settings;
}

PointerTickLogic::Probes PointerTick::probes() {
    PointerTickLogic::Probes probes;
    probes.settings = &PointerTick::restSettings;
    probes.fullScreenActive = [this](qsizetype screen) {
        return FullScreen::isActive(screenObjects_.value(screen));
    };
    probes.ownOverlayShows = [this] { return ownOverlayShows && ownOverlayShows(); };
    probes.deckAt = [this](const QPoint& pointer, qsizetype screen) {
        return DropDeck::pick(pointer, TriggerBand::notch(screenObjects_.value(screen)), DropDeck::choice(),
                              QGuiApplication::queryKeyboardModifiers());
    };
    return probes;
}

// The screens are read when they change, so that a tick only reads what is kept here.
void PointerTick::watchScreens() {
    const auto follow = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, &PointerTick::readScreens);
        connect(screen, &QScreen::availableGeometryChanged, this, &PointerTick::readScreens);
        connect(screen, &QObject::destroyed, this, &PointerTick::readScreens);
    };
    for (QScreen* screen : QGuiApplication::screens())
        follow(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this, follow](QScreen* screen) {
        follow(screen);
        readScreens();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this](QScreen* gone) {
        readScreens();
        if (const qsizetype index = screenObjects_.indexOf(gone); index >= 0) {
            screenObjects_.removeAt(index);
            screens_.removeAt(index);
        }
    });
    readScreens();
}

void PointerTick::readScreens() {
    screenObjects_ = QGuiApplication::screens();
    screens_.clear();
    for (QScreen* screen : std::as_const(screenObjects_))
        screens_.append({screen->geometry(), screen->availableGeometry(), screen->name()});
    wake();
}

void PointerTick::start() {
    if (timer_)
        return;
    timer_ = new QTimer(this);
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setInterval(intervalMs);
    connect(timer_, &QTimer::timeout, this, &PointerTick::lookOnTime);
    nextLook_ = new QTimer(this);
    nextLook_->setTimerType(Qt::PreciseTimer);
    nextLook_->setSingleShot(true);
    connect(nextLook_, &QTimer::timeout, this, &PointerTick::wake);
    framesStill_ = new QTimer(this);
    framesStill_->setSingleShot(true);
    framesStill_->setInterval(2 * intervalMs);
    connect(framesStill_, &QTimer::timeout, this, &PointerTick::wake);
    wakeOnChanges();
    wake();
}

void PointerTick::wake() {
    if (!timer_ || timer_->isActive())
        return;
    nextLook_->stop();
    timer_->start(intervalMs);
    look();
}

// The pointer moves: from now on each look asks the X server where it is, and while it looks
// at 30 Hz it needs no word of each motion.
void PointerTick::heardMotion() {
    motionWatched_ = false;
    RawInput::shared().watchMotion(false);
    wake();
}

// While raw motion is listened to and none has come, the pointer is where the last look
// found it: the line's own changes (its frames move on every frame of a slide) cost no
// question to the X server.
QPoint PointerTick::pointerNow() const {
    if (motionWatched_ && lastPointer_)
        return *lastPointer_;
    return QCursor::pos();
}

void PointerTick::wakeOnChanges() {
    connect(&RawInput::shared(), &RawInput::pointerMoved, this, &PointerTick::heardMotion);
    for (auto signal : {&Line::revealedChanged, &Line::pressedIDChanged, &Line::draggingIDChanged,
                        &Line::proppedChanged, &Line::deckChanged})
        connect(&line_, signal, this, &PointerTick::wake);
    connect(&line_, &Line::framesChanged, this, &PointerTick::framesMoved);
}

// The frames change on every frame of a motion, and the looks ride on them, no more often
// than the timer would look, so that a motion wakes the program once a frame rather than once
// more for each look. While the 30 Hz timer is off, a last look follows from it once the frames
// stop, and then it settles as usual. While it runs, it waits a little past its time, so that
// a frame near that time takes the look, and looks by itself only when no frame comes. The
// look waits for the frame to be done: what it decides (the line going up) must not change the
// line in the middle of a frame.
void PointerTick::framesMoved() {
    if (!timer_ || lookAfterFrame_)
        return;
    const qint64 sinceLook = clock_.nowMs() - lastLookMs_;
    if (!timer_->isActive())
        framesStill_->start();
    if (sinceLook < frameLookMs) {
        if (timer_->isActive())
            timer_->start(int(intervalMs + frameSlackMs - sinceLook));
        return;
    }
    lookAfterFrame_ = true;
    QMetaObject::invokeMethod(this, &PointerTick::lookAfterFrame, Qt::QueuedConnection);
}

void PointerTick::lookAfterFrame() {
    lookAfterFrame_ = false;
    // The timer started again in the meantime, with a look of its own.
    if (clock_.nowMs() - lastLookMs_ < frameLookMs)
        return;
    const bool ticking = timer_->isActive();
    look();
    if (ticking && timer_->isActive())
        timer_->start(intervalMs + frameSlackMs);
}

void PointerTick::lookOnTime() {
    if (timer_->interval() != intervalMs)
        timer_->setInterval(intervalMs);
    look();
}

void PointerTick::look() {
    lastLookMs_ = clock_.nowMs();
    const QPoint pointer = pointerNow();
    regionChanged_ = false;
    tick(pointer);
    const PointerTickLogic::LineState state = lineState();
    const bool settled = lastPointer_ == pointer && state == lastState_ && !regionChanged_;
    lastPointer_ = pointer;
    lastState_ = state;
    if (settled)
        settle();
}

// Nothing moved since the last look: the 30 Hz timer stops, and one timer waits for the
// first delay to run out.
void PointerTick::settle() {
    timer_->stop();
    if (!motionWatched_ && RawInput::shared().isConnected()) {
        RawInput::shared().watchMotion(true);
        motionWatched_ = true;
        // A motion between the last look and listening again would go unheard.
        if (QCursor::pos() != lastPointer_) {
            heardMotion();
            return;
        }
    }
    std::optional<qint64> due = logic_.nextLookMs();
    if (showHide_.isPeeking())
        due = std::min(due.value_or(showHide_.peekUntil()), showHide_.peekUntil());
    if (!due)
        return;
    // A timer may fire up to a millisecond early.
    nextLook_->start(int(std::clamp<qint64>(*due - clock_.nowMs() + 1, 0, 60'000)));
}

PointerTickLogic::LineState PointerTick::lineState() const {
    PointerTickLogic::LineState state;
    state.revealed = showHide_.isRevealed();
    state.pinned = showHide_.pinned();
    state.propped = showHide_.propped();
    state.dragging = line_.draggingID().has_value();
    state.pressed = line_.pressedID().has_value();
    state.peeking = showHide_.isPeeking();
    state.panelFrame = panel_.frame();
    if (const QScreen* screen = panel_.placedScreen())
        state.panelScreenFrame = screen->geometry();
    return state;
}

void PointerTick::tick(const QPoint& pointer) {
    callIfSet(onEveryTick, pointer);
    const PointerTickLogic::LineState state = lineState();
    if (state.revealed)
        updateMousePassThrough(pointer);
    apply(logic_.tick(pointer, clock_.nowMs(), screens_, state));
}

void PointerTick::apply(const PointerTickLogic::Decision& decision) {
    if (decision.clearPinned)
        showHide_.clearPinned();
    if (decision.goUp)
        showHide_.setRevealed(false);
    if (decision.comeDown)
        comeDown(*decision.comeDown);
    for (const QString& line : decision.log)
        QuillaneLog::write(line);
}

void PointerTick::comeDown(const PointerTickLogic::ComeDown& comeDown) {
    QScreen* screen = screenObjects_.value(comeDown.screen);
    if (screen && panel_.placedScreen() != screen)
        panel_.place(screen);
    if (comeDown.deck != line_.deck()) {
        callIfSet(switchDeck, comeDown.deck);
        // The other deck hangs deeper or shallower.
        panel_.place(screen);
    }
    callIfSet(bringDown);
}

void PointerTick::updateMousePassThrough(const QPoint& pointer) {
    // A drag keeps the panel as it was when the drag began.
    if (line_.draggingID())
        return;
    const QRect frame = panel_.frame();
    const std::optional<QRectF> search = openSearchField ? openSearchField() : std::nullopt;
    const PassThrough::Rects rects{line_.hitRects(), line_.plusRect(), line_.pagerRect(), search};
    const bool ignores = passThrough_.ignoresAt(QPointF(pointer - frame.topLeft()), rects);
    if (panel_.ignoresMouseEvents() != ignores)
        panel_.setIgnoresMouseEvents(ignores);
    regionChanged_ = updateInputRegion(rects) || regionChanged_;
    if (line_.panelFrame() != QRectF(frame))
        line_.setPanelFrame(frame);
}

// Made again only when what it is made of changed; comparing the kept copies costs no
// allocation on a tick where nothing moved.
bool PointerTick::updateInputRegion(const PassThrough::Rects& rects) {
    const bool same = regionInputs_.cards == rects.cards && regionInputs_.marks == rects.marks &&
                      regionInputs_.pager == rects.pager && regionInputs_.search == rects.search &&
                      regionInputs_.pointerOnPill == passThrough_.pointerOnPill();
    if (same)
        return false;
    regionInputs_ = {rects.cards, rects.marks, rects.pager, rects.search,
                     passThrough_.pointerOnPill()};
    QRegion region = passThrough_.inputRegion(rects);
    if (region != inputRegion_) {
        inputRegion_ = std::move(region);
        emit inputRegionChanged(inputRegion_);
    }
    return true;
}

int PointerTick::pagerRoom() const {
    return PointerTickLogic::pagerRoom(panel_.frame().width(), line_.deck());
}

bool PointerTick::inLineBand(const QPoint& pointer) const {
    const QScreen* screen = panel_.placedScreen();
    const std::optional<QRect> screenFrame =
        screen ? std::optional<QRect>(screen->geometry()) : std::nullopt;
    return PointerTickLogic::lineBand(panel_.frame(), screenFrame).contains(pointer);
}

std::optional<QRectF> PointerTick::cardFrame(const QUuid& id) const {
    const QRect panel = panel_.frame();
    const double width = panel.width();
    const QList<Tolped> page = line_.visibleItems(pagerRoom());
    const auto found = std::find_if(page.cbegin(), page.cend(),
                                    [&](const Tolped& card) { return card.id == id; });
    if (found == page.cend())
        return std::nullopt;
    const qsizetype index = found - page.cbegin();
    const qsizetype count = page.size();
    const double slot = line_.deck() == Line::Deck::notes ? PointerTickLogic::notesSlot
                                                          : PointerTickLogic::clipboardSlot;
    const double spacing =
        count > 1 ? std::min(slot, std::max(width - PointerTickLogic::sideRoom, 0.0) / double(count - 1))
                  : slot;
    const double centreX = width / 2 - double(count - 1) * spacing / 2 + double(index) * spacing;
    const QSizeF size = PayloadCard::outerSize(*found);
    return QRectF(panel.left() + centreX - size.width() / 2,
                  panel.top() + ropeInset(centreX, width), size.width(), size.height());
}

bool PointerTick::pointerOnScrollableCard(const QPoint& pointer) const {
    const QPointF local(pointer - panel_.frame().topLeft());
    const auto& rects = line_.hitRects();
    for (auto rect = rects.cbegin(); rect != rects.cend(); ++rect) {
        if (!PassThrough::holds(PassThrough::grown(rect.value(), PassThrough::cardGrowth), local))
            continue;
        const QList<Tolped>& cards = line_.onLine();
        const auto card = std::find_if(cards.cbegin(), cards.cend(),
                                       [&](const Tolped& each) { return each.id == rect.key(); });
        if (card == cards.cend())
            return false;
        const Payload::NoteCase* note = card->payload.asNote();
        if (!note)
            return false;
        const NoteCardLayout::Arrangement arrangement = NoteCardLayout::arrange(note->note);
        return arrangement.fullHeight > arrangement.height;
    }
    return false;
}

} // namespace quillane
