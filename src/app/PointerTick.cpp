#include "app/PointerTick.h"

#include "app/DropDeck.h"
#include "app/FullScreen.h"
#include "core/QuillaneLog.h"
#include "platform/Defaults.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace quillane {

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
    probes.deckAt = [this](const QPoint& pointer, qsizetype screen) {
        return DropDeck::at(pointer, screenObjects_.value(screen));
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
}

void PointerTick::start() {
    if (timer_)
        return;
    timer_ = new QTimer(this);
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setInterval(intervalMs);
    connect(timer_, &QTimer::timeout, this, [this] { tick(QCursor::pos()); });
    timer_->start();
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
    if (onEveryTick)
        onEveryTick();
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
        if (switchDeck)
            switchDeck(comeDown.deck);
        // The other deck hangs deeper or shallower.
        panel_.place(screen);
    }
    if (bringDown)
        bringDown();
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
    updateInputRegion(rects);
    if (line_.panelFrame() != QRectF(frame))
        line_.setPanelFrame(frame);
}

// Made again only when what it is made of changed; comparing the kept copies costs no
// allocation on a tick where nothing moved.
void PointerTick::updateInputRegion(const PassThrough::Rects& rects) {
    const bool same = regionInputs_.cards == rects.cards && regionInputs_.marks == rects.marks &&
                      regionInputs_.pager == rects.pager && regionInputs_.search == rects.search &&
                      regionInputs_.pointerOnPill == passThrough_.pointerOnPill();
    if (same)
        return;
    regionInputs_ = {rects.cards, rects.marks, rects.pager, rects.search,
                     passThrough_.pointerOnPill()};
    QRegion region = passThrough_.inputRegion(rects);
    if (region == inputRegion_)
        return;
    inputRegion_ = std::move(region);
    emit inputRegionChanged(inputRegion_);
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

} // namespace quillane
