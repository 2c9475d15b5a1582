/*
 * Turns mouse, wheel and key input into moves of the line, its pages and its preview. The watch
 * methods set a flag for each group and install the shared sources; the handlers check the flag at
 * each event. The event filter handles input to this program's windows and the raw handlers what
 * goes elsewhere, so one press is not acted on twice. Both then meet in the same rules, which work
 * from the pointer position, the panel frame and the line's hit rectangles. Space has a third
 * route, a HotKey that exists just while the line shows over another program.
 */
#include "app/InputMonitors.h"

#include "app/FileAccess.h"

#include "app/PointerTickLogic.h"
#include "app/TriggerBand.h"
#include "core/QuillaneLog.h"
#include "platform/Defaults.h"
#include "platform/RawInput.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWheelEvent>
#include <X11/keysym.h>
#include <cmath>

namespace quillane {

namespace {

// Shortest gap between two wheel log lines; rawButtonPressed also uses it to skip work for notches
// that would not be logged.
constexpr qint64 wheelLogEveryMs = 1000;
constexpr int spaceKeysym = XK_space;

// Numbers as the log has always written them: 1.0, -0.5, 0.0.
QString logNumber(double value) {
    // The size limit keeps huge whole numbers out of the fixed format; they, fractions and
    // non-finite values take the shortest form below. So 3 becomes "3.0" and 0.25 stays "0.25".
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(value, 'f', 1);
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString yesNo(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

bool panReversed() { return Defaults::shared().boolValue(InputMonitors::panReversedKey, true); }

} // namespace

// The line, the state machine and the panel are kept by reference, so they must outlive this
// object.
InputMonitors::InputMonitors(Line& line, ShowHideStateMachine& showHide, PanelControl& panel,
                             Hooks hooks, QObject* parent)
    : QObject(parent), line_(line), showHide_(showHide), panel_(panel), hooks_(std::move(hooks)) {}

// QObject's own teardown removes the event filter and the connections, and spaceHotKey_ gives back
// a grabbed Space key.
InputMonitors::~InputMonitors() = default;

// --- Installing ---

void InputMonitors::installFilter() {
    // Without an application object the flag stays false, so a later watch call can still install
    // the filter.
    if (filterInstalled_ || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    filterInstalled_ = true;
}

// Connects once however many groups ask. A second connection would deliver each press twice, and
// Ctrl+Return would open a preview and close it again.
void InputMonitors::connectRawInput() {
    if (rawConnected_)
        return;
    RawInput& raw = RawInput::shared();
    connect(&raw, &RawInput::buttonPressed, this, &InputMonitors::rawButtonPressed);
    connect(&raw, &RawInput::keyPressed, this, &InputMonitors::rawKeyPressed);
    raw.watchKeys({XK_Return, XK_Escape});
    rawConnected_ = true;
}

void InputMonitors::watchMenuBarClicks() {
    menuBarClicks_ = true;
    installFilter();
    connectRawInput();
}

// Needs no event filter: a press in one of this program's windows does not count as an outside
// click.
void InputMonitors::watchOutsideClicks() {
    outsideClicks_ = true;
    connectRawInput();
}

void InputMonitors::watchScroll() {
    scroll_ = true;
    installFilter();
    connectRawInput();
    QuillaneLog::write(QStringLiteral("Wheel monitors: local=%1 global=%2")
                           .arg(yesNo(filterInstalled_), yesNo(RawInput::shared().isConnected())));
}

// Side buttons come through the event filter alone, so they page just when pressed over this
// program's windows.
void InputMonitors::watchSideButtons() {
    sideButtons_ = true;
    installFilter();
    QuillaneLog::write(QStringLiteral("Side button monitors: local=") + yesNo(filterInstalled_));
}

void InputMonitors::watchZoomKey() {
    zoomKey_ = true;
    installFilter();
    connectRawInput();
}

// The filter covers Space while this program is active; updateSpaceKey arms the global key for the
// other case.
void InputMonitors::watchSpacePreview() {
    spacePreview_ = true;
    installFilter();
}

// Activation changes which of the two Space routes applies, so the global key is reconsidered at
// once and not at the next pointer move.
void InputMonitors::watchFrontmost() {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState) { updateSpaceKey(); });
}

// --- This program's windows ---

bool InputMonitors::eventFilter(QObject* watched, QEvent* event) {
    // An application-wide filter sees every event of every object on this thread, so the types of
    // no interest leave here first.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::MouseMove:
        break;
    default:
        return false;
    }
    // Each press reaches its window first and then, maybe more than once, the widgets in it;
    // only the window's copy counts.
    if (!watched->isWindowType())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pointer = mouse->globalPosition().toPoint();
        if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton) {
            if (menuBarClicks_ && isInMenuBarBand(pointer))
                menuBarClick(pointer);
        } else if (mouse->button() == Qt::BackButton || mouse->button() == Qt::ForwardButton) {
            if (sideButtons_)
                sideButton(mouse->button() == Qt::BackButton ? backButton : forwardButton, pointer);
        }
        // Mouse and wheel events are watched without being consumed; the window still gets them.
        // Keys alone can be swallowed.
        return false;
    }
    case QEvent::Wheel: {
        if (!scroll_)
            return false;
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // A device that reports pixels is taken as precise. Otherwise the angle is divided by 120,
        // the Qt value for one standard notch, so 120 gives 1.0 and a fine wheel's 30 gives 0.25.
        const bool precise = !wheel->pixelDelta().isNull();
        const QPointF delta = precise ? QPointF(wheel->pixelDelta())
                                      : QPointF(wheel->angleDelta()) / 120.0;
        scroll(delta.x(), delta.y(), precise, true, wheel->globalPosition().toPoint());
        return false;
    }
    case QEvent::KeyPress:
        return localKeyPressed(*static_cast<QKeyEvent*>(event));
    case QEvent::MouseMove:
        if (spacePreview_)
            updateSpaceKey();
        return false;
    default:
        return false;
    }
}

// Returning true consumes the key. Ctrl+Return is consumed even with no card under the pointer,
// while Space goes on to the window unless each condition below holds, so it can still be typed in
// a text field.
bool InputMonitors::localKeyPressed(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    if (zoomKey_ && key.key() == Qt::Key_Return && (modifiers & Qt::ControlModifier)) {
        toggleHoveredZoom();
        return true;
    }
    constexpr Qt::KeyboardModifiers held =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (!spacePreview_ || key.key() != Qt::Key_Space || (modifiers & held))
        return false;
    if (!showHide_.isRevealed() ||
        QGuiApplication::applicationState() != Qt::ApplicationActive || textInputHasFocus())
        return false;
    if (!hoveredCardID() && !zoomIsShowingAny())
        return false;
    toggleHoveredZoom();
    return true;
}

bool InputMonitors::textInputHasFocus() const {
    QObject* focus = QGuiApplication::focusObject();
    if (!focus)
        return false;
    // The query is sent directly, so its answer is ready on the next line. An object that does not
    // answer leaves an invalid value, which reads as false.
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    return query.value(Qt::ImEnabled).toBool();
}

// --- Everywhere else ---

void InputMonitors::rawButtonPressed(int button) {
    switch (button) {
    case 1:
    case 3: {
        if (!menuBarClicks_ && !outsideClicks_)
            return;
        const QPoint pointer = QCursor::pos();
        const bool menuBar = menuBarClicks_ && isInMenuBarBand(pointer);
        // Both answers are worked out before asking about the window, so that question is put only
        // for a press that could matter.
        const bool outside = outsideClicks_ && isOutsideClickCandidate(pointer);
        // Presses that go to this program's windows are the event filter's.
        if ((!menuBar && !outside) || RawInput::shared().pointerInOwnWindow())
            return;
        if (menuBar)
            menuBarClick(pointer);
        // Asked again because menuBarClick may just have put the line away, and then there is
        // nothing left to do for the outside click.
        if (outside && isOutsideClickCandidate(pointer))
            outsideClick(pointer);
        return;
    }
    case 4:
    case 5:
    case 6:
    case 7: {
        if (!scroll_)
            return;
        const bool vertical = button <= 5;
        // A vertical notch elsewhere only ever gets logged; ask about the window only then.
        const bool logDue = !lastWheelLog_.isValid() || lastWheelLog_.elapsed() >= wheelLogEveryMs;
        if ((vertical && !logDue) || RawInput::shared().pointerInOwnWindow())
            return;
        // X reports wheel notches as buttons: 4 up, 5 down, 6 left, 7 right. Button 5 becomes dy =
        // -1.0 and button 6 becomes dx = 1.0, one whole notch each, never precise.
        const double step = (button == 4 || button == 6) ? 1.0 : -1.0;
        scroll(vertical ? 0.0 : step, vertical ? step : 0.0, false, false, QCursor::pos());
        return;
    }
    default:
        return;
    }
}

void InputMonitors::rawKeyPressed(quint32 keysym, int modifiers) {
    if (!zoomKey_)
        return;
    const bool zoomKey = keysym == XK_Return && (modifiers & 0x1000);
    // Keys typed into this program's windows are left to localKeyPressed, so Ctrl+Return does not
    // toggle the preview twice.
    if ((!zoomKey && keysym != XK_Escape) || RawInput::shared().focusInOwnWindow())
        return;
    if (zoomKey)
        toggleHoveredZoom();
    else
        escape();
}

// --- The rules ---

bool InputMonitors::isInMenuBarBand(const QPoint& pointer) const {
    // A geometric test over all screens that comes first; menuBarClick then decides whether the
    // point is really on the panel.
    for (const QScreen* screen : QGuiApplication::screens())
        if (TriggerBand::menuBar(screen).contains(pointer))
            return true;
    return false;
}

void InputMonitors::menuBarClick(const QPoint& pointer) {
    const bool onMenuBar =
        hooks_.isMenuBar ? hooks_.isMenuBar(pointer) : TriggerBand::isMenuBar(pointer);
    if (onMenuBar)
        quietTheMenuBar();
}

void InputMonitors::statusItemPressed() {
    if (menuBarClicks_ && isInMenuBarBand(QCursor::pos()))
        quietTheMenuBar();
}

// The signal goes out even when the line is hidden, since the trigger must stay quiet then too. A
// propped line stays where it is; for others the pin is cleared before hiding.
void InputMonitors::quietTheMenuBar() {
    emit menuBarClicked();
    QuillaneLog::write(QStringLiteral("Menu-bar click: notch trigger suppressed"));
    if (showHide_.isRevealed() && !showHide_.propped()) {
        showHide_.clearPinned();
        showHide_.setRevealed(false);
    }
}

bool InputMonitors::isOutsideClickCandidate(const QPoint& pointer) const {
    if (!showHide_.isRevealed() || showHide_.propped() || isDragging())
        return false;
    if (isInLineBand(pointer))
        return false;
    // A tall note card reaches below the band.
    const QPointF inPanel = QPointF(pointer - panel_.frame().topLeft());
    // Hit rectangles are in panel coordinates, so the pointer is moved there first: a panel at
    // (100, 800) and a pointer at (150, 830) give (50, 30). The growth by 4 matches hoveredCardID,
    // so a point that counts as on a card is not also outside.
    for (const QRectF& rect : line_.hitRects())
        if (rect.adjusted(-cardGrowth, -cardGrowth, cardGrowth, cardGrowth).contains(inPanel))
            return false;
    return true;
}

void InputMonitors::outsideClick(const QPoint&) { showHide_.putAway(); }

void InputMonitors::scroll(double dx, double dy, bool precise, bool local, const QPoint& pointer) {
    if (!precise)
        logWheel(dx, dy, local);
    // The larger axis decides, and a tie counts as vertical. Vertical scrolling pages only over
    // the line band in this program's windows, and not over a card that scrolls its own rows.
    // Horizontal scrolling pages from anywhere while the line is revealed.
    if (std::abs(dy) >= std::abs(dx)) {
        const bool scrollsItsOwnRows =
            hooks_.pointerOnScrollableCard && hooks_.pointerOnScrollableCard();
        if (local && isInLineBand(pointer) && !scrollsItsOwnRows)
            page(dy, precise);
        return;
    }
    page(dx, precise);
}

void InputMonitors::logWheel(double dx, double dy, bool local) {
    if (lastWheelLog_.isValid() && lastWheelLog_.elapsed() < wheelLogEveryMs)
        return;
    lastWheelLog_.start();
    QuillaneLog::write(QStringLiteral("Wheel notch: dy=%1 dx=%2 precise=false owned=%3")
                           .arg(logNumber(dy), logNumber(dx), yesNo(local)));
}

// The showing deck decides, so the notes deck pages as the clipboard deck does.
bool InputMonitors::pagerHasRoomToMove(int room) const { return room < line_.onLine().size(); }

void InputMonitors::page(double delta, bool precise) {
    if (!showHide_.isRevealed())
        return;
    const int room = pagerRoom();
    // With no further cards to show the delta is dropped before it is added, so it cannot build up
    // and cause a jump later.
    if (!pagerHasRoomToMove(room))
        return;
    panAccumulator_ += delta;
    const double amount = std::abs(panAccumulator_);
    // One plain notch of 1.0 holds five wheel units of 0.2, is cut to 3 steps and leaves 0.4
    // waiting. A precise delta of 150 passes 60, makes a single step and leaves 90.
    const double unit = precise ? preciseUnit : wheelUnit;
    if (amount < unit)
        return;
    // A small allowance, so that 0.6 / 0.2 makes three steps and not two.
    const int steps = precise ? 1 : std::clamp(int(std::floor(amount / unit + 1e-9)), 1, maxSteps);
    // With panReversed() true, a positive sum pans by -steps and a negative one by +steps.
    const bool forward = (panAccumulator_ > 0) != panReversed();

    const double sign = panAccumulator_ > 0 ? 1.0 : -1.0;
    panAccumulator_ -= sign * std::min(amount, steps * unit);
    // Caps what one big delta leaves behind: a precise 300 makes one step, leaves 240 and is held
    // to 180.
    if (std::abs(panAccumulator_) > maxSteps * unit)
        panAccumulator_ = std::copysign(maxSteps * unit, panAccumulator_);

    line_.collapseFilter();
    // Read after the filter is collapsed, so that a change made by the collapse is not taken for a
    // page move.
    const int offsetBefore = line_.panOffset();
    line_.pan(forward ? steps : -steps, room);
    // At either end nothing moves, and the rest is thrown away so that turning back responds at
    // once.
    if (line_.panOffset() == offsetBefore)
        panAccumulator_ = 0;
}

// One press is one step, back being -1; panReversed and the accumulator play no part here.
void InputMonitors::sideButton(int button, const QPoint& pointer) {
    if (!showHide_.isRevealed() || !Defaults::shared().boolValue(sideButtonPagingKey, false))
        return;
    const bool inBand = isInLineBand(pointer);
    QuillaneLog::write(QStringLiteral("Side button %1 heard; band=%2").arg(button).arg(yesNo(inBand)));
    const int room = pagerRoom();
    if (!inBand || !pagerHasRoomToMove(room))
        return;
    line_.collapseFilter();
    line_.pan(button == backButton ? -1 : 1, room);
}

// One press does one thing: with the line propped, dismissZoom is not called from here.
void InputMonitors::escape() {
    if (showHide_.propped())
        showHide_.putAway();
    else if (hooks_.dismissZoom)
        hooks_.dismissZoom();
}

// --- Space and the preview ---

void InputMonitors::updateSpaceKey() {
    // The cheap state test comes first, so the pointer is not looked up while the line is hidden
    // or this program is active.
    armSpaceKey(showsOverAnotherProgram() && (hoveredCardID() || zoomIsShowingAny()));
}

void InputMonitors::updateSpaceKey(const QPoint& pointer) {
    armSpaceKey(showsOverAnotherProgram() && (hoveredCardID(pointer) || zoomIsShowingAny()));
}

bool InputMonitors::showsOverAnotherProgram() const {
    return showHide_.isRevealed() && QGuiApplication::applicationState() != Qt::ApplicationActive;
}

// Does nothing when the state already fits, so it can be called on each pointer tick. A HotKey
// whose grab failed is kept as well, so the grab is tried again only after a disarm.
void InputMonitors::armSpaceKey(bool armed) {
    if (armed && !spaceHotKey_) {
        // HotKey queues a copy of this action, which may run after this object is gone; the
        // guarded pointer then makes it do nothing.
        QPointer<InputMonitors> self(this);
        spaceHotKey_ = std::make_unique<HotKey>(spaceKeysym, 0, HotKey::spacePreviewID, [self] {
            if (self)
                self->toggleHoveredZoom();
        });
        QuillaneLog::write(QStringLiteral("Space preview armed: install=%1 register=%2")
                               .arg(spaceHotKey_->installStatus())
                               .arg(spaceHotKey_->registerStatus()));
    } else if (!armed && spaceHotKey_) {
        // Destroying the HotKey releases the grab, so Space reaches the other program again.
        spaceHotKey_.reset();
        QuillaneLog::write(QStringLiteral("Space preview disarmed"));
    }
}

std::optional<QUuid> InputMonitors::hoveredCardID() const {
    return hoveredCardID(QCursor::pos());
}

std::optional<QUuid> InputMonitors::hoveredCardID(const QPoint& pointer) const {
    const QRect frame = panel_.frame();
    if (frame.isEmpty())
        return std::nullopt;
    const QPointF inPanel = QPointF(pointer - frame.topLeft());
    const QHash<QUuid, QRectF>& rects = line_.hitRects();
    // The hash has no fixed order, so where two grown rectangles overlap either card may be the
    // one returned.
    for (auto it = rects.cbegin(); it != rects.cend(); ++it)
        if (it.value().adjusted(-cardGrowth, -cardGrowth, cardGrowth, cardGrowth).contains(inPanel))
            return it.key();
    return std::nullopt;
}

// Off any card this closes an open preview. On a card, a single file is opened, several files are
// copied through the line, and other content toggles the preview.
void InputMonitors::toggleHoveredZoom() {
    if (!showHide_.isRevealed())
        return;
    const std::optional<QUuid> id = hoveredCardID();
    if (!id) {
        if (zoomIsShowingAny() && hooks_.dismissZoom)
            hooks_.dismissZoom();
        return;
    }
    const QList<Tolped>& cards = line_.onLine();
    const auto card = std::find_if(cards.cbegin(), cards.cend(),
                                   [&](const Tolped& c) { return c.id == *id; });
    // The hit rectangles can name a card that is not in the showing list; then nothing happens.
    if (card == cards.cend())
        return;
    if (const Payload::File* file = card->payload.asFile()) {
        if (file->urls.size() == 1) {
            // Only a file or a folder: a pipe, a socket or a device would hold the opener up.
            if (!FileAccess::canOpen(file->urls.first()))
                return;
            if (hooks_.openFile)
                hooks_.openFile(file->urls.first());
            else
                QDesktopServices::openUrl(file->urls.first());
            return;
        }
        if (file->urls.size() > 1) {
            line_.copy(*id, std::nullopt);
            return;
        }
    }
    // No frame means no preview. The anchor is the middle of the card's bottom edge: a card at
    // (100, 50) sized 200 by 80 gives (200, 130).
    const std::optional<QRectF> frame = hooks_.cardFrame ? hooks_.cardFrame(*id) : std::nullopt;
    if (frame && hooks_.toggleZoom)
        hooks_.toggleZoom(*card, QPointF(frame->center().x(), frame->bottom()),
                          panel_.placedScreen());
}

// --- Shared answers ---

bool InputMonitors::isInLineBand(const QPoint& pointer) const {
    // Without a placed screen, lineBand gets no screen frame and works from the panel frame.
    const QScreen* screen = panel_.placedScreen();
    const std::optional<QRect> screenFrame =
        screen ? std::optional<QRect>(screen->geometry()) : std::nullopt;
    return PointerTickLogic::lineBand(panel_.frame(), screenFrame).contains(pointer);
}

int InputMonitors::pagerRoom() const {
    return PointerTickLogic::pagerRoom(panel_.frame().width(), line_.deck());
}

bool InputMonitors::isDragging() const {
    return hooks_.isDragging ? hooks_.isDragging() : line_.draggingID().has_value();
}

// An absent hook counts as no preview showing, so Space then needs a card under the pointer.
bool InputMonitors::zoomIsShowingAny() const {
    return hooks_.zoomIsShowingAny && hooks_.zoomIsShowingAny();
}

} // namespace quillane
