#pragma once

#include "app/PanelControl.h"
#include "app/PassThrough.h"
#include "app/PointerTickLogic.h"
#include "app/ShowHideClock.h"
#include "app/ShowHideStateMachine.h"
#include "core/Line.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRectF>
#include <QRegion>
#include <functional>
#include <limits>
#include <optional>

class QScreen;
class QTimer;

namespace quillane {

// The 30 Hz look at the pointer. While the line is up, a rest of the pointer in the band at
// the top of a screen brings it down there, on the deck the rest chooses. While it is down,
// the panel takes clicks only over the cards, the rope marks and the pager, and the line goes
// up half a second after the pointer has left it, unless it is pinned, locked, peeking, or a
// card is pressed or dragged.
//
// It looks only while something can happen: the pointer moves (raw motion from the X
// server), the line or its frames change, or a rest, an away delay or a peek runs out. Once
// a look finds the pointer, the line and its frames as the last one did, the 30 Hz timer
// stops, and a single timer waits for whatever delay is under way. Until the pointer moves
// again its position is known without asking.
class PointerTick : public QObject {
    Q_OBJECT
public:
    static constexpr int intervalMs = 1000 / 30;
    // A frame this long after the last look takes the next one: every other frame at 60 Hz.
    static constexpr int frameLookMs = intervalMs * 3 / 4;
    // How long past its time the running timer waits for a frame to take its look.
    static constexpr int frameSlackMs = 4;
    static inline const QString notchRevealOffKey = QStringLiteral("notchRevealOff");
    static inline const QString menuBarRevealOffKey = QStringLiteral("menuBarRevealOff");

    PointerTick(ShowHideStateMachine& showHide, Line& line, PanelControl& panel,
                ShowHideClock& clock, QObject* parent = nullptr);

    // Starts following the pointer, once, with a first look now.
    void start();
    bool isRunning() const { return timer_ != nullptr; }
    // Looks at 30 Hz again until things settle; a no-op before start().
    void wake();
    // Whether the 30 Hz timer runs now.
    bool isTicking() const { return timer_ && timer_->isActive(); }

    // One look with the pointer at this global position.
    void tick(const QPoint& pointer);

    // A click on the menu bar: the rest trigger stays quiet until the pointer leaves the band.
    void suppressMenuBarTrigger() { logic_.suppressMenuBar(); }

    // Whether a rest at the top of a screen brings the line down: "notchRevealOff" when it is
    // stored, else "menuBarRevealOff", each read inverted; true out of the box.
    static bool opensFromNotch();

    // The open search field's rectangle in the line view's coordinates; none while closed.
    std::function<std::optional<QRectF>()> openSearchField;
    // Runs on every look before anything else (cheap checks only), with the pointer's
    // global position.
    std::function<void(const QPoint& pointer)> onEveryTick;
    // A rest chose the other deck: show it on the line.
    std::function<void(Line::Deck deck)> switchDeck;
    // Whether the capture overlay is up: it stands above the line, which does not come down
    // beneath it on a rest (it would come back afterwards with a still of the overlay).
    std::function<bool()> ownOverlayShows;
    // A rest brings the line down: wanted, refreshed, revealed neither pinned nor peeking.
    std::function<void()> bringDown;

    // How many cards one page of the line holds on the panel as it is now.
    int pagerRoom() const;
    // Whether the pointer is in the top 260 of the panel's screen, within the panel's width.
    bool inLineBand(const QPoint& pointer) const;
    // The card's rectangle on screen (global coordinates) where the line hangs it; none when
    // the card is not on the page that shows.
    std::optional<QRectF> cardFrame(const QUuid& id) const;
    // Whether the pointer is over a note card whose rows are taller than the card.
    bool pointerOnScrollableCard(const QPoint& pointer) const;

    // The part of the panel that takes clicks, in the panel's coordinates.
    const QRegion& inputRegion() const { return inputRegion_; }

signals:
    // The panel's clickable area changed: its input shape while it takes clicks.
    void inputRegionChanged(const QRegion& region);

private:
    struct RegionInputs {
        QHash<QUuid, QRectF> cards;
        QRectF marks;
        QRectF pager;
        std::optional<QRectF> search;
        bool pointerOnPill = false;
    };

    static PointerTickLogic::RestSettings restSettings();
    PointerTickLogic::Probes probes();
    void watchScreens();
    void readScreens();
    void wakeOnChanges();
    void heardMotion();
    void framesMoved();
    void lookAfterFrame();
    void lookOnTime();
    QPoint pointerNow() const;
    void look();
    void settle();
    PointerTickLogic::LineState lineState() const;
    void apply(const PointerTickLogic::Decision& decision);
    void comeDown(const PointerTickLogic::ComeDown& comeDown);
    void updateMousePassThrough(const QPoint& pointer);
    // True when the region had to be made again.
    bool updateInputRegion(const PassThrough::Rects& rects);

    ShowHideStateMachine& showHide_;
    Line& line_;
    PanelControl& panel_;
    ShowHideClock& clock_;
    QTimer* timer_ = nullptr;
    QTimer* nextLook_ = nullptr;
    // Fires once the frames have stopped changing, for the look that settles.
    QTimer* framesStill_ = nullptr;
    bool lookAfterFrame_ = false;
    // What the last look saw, to tell whether things have settled.
    std::optional<QPoint> lastPointer_;
    PointerTickLogic::LineState lastState_;
    bool regionChanged_ = false;
    qint64 lastLookMs_ = std::numeric_limits<qint64>::min() / 2;
    // Raw motion is listened to, and none has come since the last look.
    bool motionWatched_ = false;
    PointerTickLogic logic_;
    PassThrough passThrough_;
    QList<QScreen*> screenObjects_;
    QList<PointerTickLogic::Screen> screens_;
    RegionInputs regionInputs_;
    QRegion inputRegion_;
};

} // namespace quillane
