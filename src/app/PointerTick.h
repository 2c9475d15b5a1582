#pragma once

#include "app/PanelControl.h"
#include "app/ShowHideClock.h"
#include "app/ShowHideStateMachine.h"
#include "core/Line.h"

#include <QObject>
#include <QPoint>
#include <QRectF>
#include <functional>
#include <optional>

class QTimer;

namespace quillane {

// The 30 Hz look at the pointer while the line is down: lets the panel take clicks only over
// the cards, the rope marks and the pager, and raises the line half a second after the
// pointer has left it, unless it is pinned, locked, peeking, or a card is pressed or dragged.
class PointerTick : public QObject {
    Q_OBJECT
public:
    static constexpr int intervalMs = 1000 / 30;
    static constexpr int awayMs = 500;
    static constexpr int nearBelow = 50;
    static constexpr qreal cardGrowth = 4;
    static constexpr qreal plusGrowth = 3;
    static constexpr qreal pagerGrowth = 3;
    static constexpr qreal pagerHoldGrowth = 16;
    static constexpr qreal searchGrowth = 2;
    static constexpr int clipboardSlot = 188;
    static constexpr int notesSlot = 240;
    static constexpr int sideRoom = 200;

    PointerTick(ShowHideStateMachine& showHide, Line& line, PanelControl& panel,
                ShowHideClock& clock, QObject* parent = nullptr);

    // Starts the timer once; it is never stopped.
    void start();
    bool isRunning() const { return timer_ != nullptr; }

    // One poll with the pointer at this global position.
    void tick(const QPoint& pointer);

    // The open search field's rectangle in the line view's coordinates; none while closed.
    std::function<std::optional<QRectF>()> openSearchField;
    // Runs on every tick before anything else (cheap checks only).
    std::function<void()> onEveryTick;

    // How many cards one page of the line holds on the panel as it is now.
    int pagerRoom() const;
    std::optional<qint64> awaySince() const { return awaySince_; }

private:
    void followPointerWhileDown(const QPoint& pointer);
    void updateMousePassThrough(const QPoint& pointer);
    bool isNear(const QPoint& pointer) const;
    bool isHeld() const;

    ShowHideStateMachine& showHide_;
    Line& line_;
    PanelControl& panel_;
    ShowHideClock& clock_;
    QTimer* timer_ = nullptr;
    std::optional<qint64> awaySince_;
    bool pointerOnPill_ = false;
};

} // namespace quillane
