#pragma once

#include "app/PanelControl.h"
#include "app/ShowHideClock.h"
#include "core/Line.h"

#include <QObject>
#include <functional>
#include <limits>
#include <optional>

class QScreen;

namespace quillane {

// When the line comes down and goes back up. Two levels: present (the line is wanted and no
// full-screen window blocks it, so the panel may be on screen) and revealed (the line is
// lowered). A new card peeks for 2.5 s, an explicit open stays pinned until the pointer has
// been near, the lock keeps it down, and an empty deck lets it go. Main thread only.
class ShowHideStateMachine : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 distantPast = std::numeric_limits<qint64>::min() / 2;
    static constexpr double peekSeconds = 2.5;
    static constexpr int orderOutAfterRaiseMs = 300;
    static constexpr int orderOutAfterDismissMs = 400;
    static constexpr int emptyCheckMs = 700;
    static constexpr int firstLaunchCheckMs = 5000;
    static inline const QString quietHangKey = QStringLiteral("quietHang");
    static inline const QString showOverFullScreenKey = QStringLiteral("showOverFullScreen");

    // What this logic asks of the parts around it; an empty hook is a part not there.
    struct Hooks {
        std::function<QScreen*()> screenUnderPointer;
        // Whether a full-screen window covers the screen.
        std::function<bool(QScreen*)> fullScreenActive;
        // The search window learns that the line came down or went up.
        std::function<void()> lineDidShow;
        std::function<void()> lineDidHide;
        std::function<void()> updateSpaceKey;
        std::function<void()> startPointerTick;
        // How many cards one page of the line holds.
        std::function<int()> pagerRoom;
    };

    ShowHideStateMachine(Line& line, PanelControl& panel, ShowHideClock& clock, Hooks hooks,
                         QObject* parent = nullptr);

    bool wanted() const { return wanted_; }
    bool isPresent() const { return isPresent_; }
    bool isRevealed() const { return isRevealed_; }
    bool keepOpen() const { return keepOpen_; }
    bool pinned() const { return pinned_; }
    bool propped() const { return propped_; }
    qint64 peekUntil() const { return peekUntil_; }
    bool isPeeking() const { return clock_.nowMs() < peekUntil_; }

    // Present or dismiss, as wanted and the full-screen test say.
    void refresh();
    // Something new arrived: come down on that screen (or the pointer's) and peek.
    void comeDown(QScreen* on = nullptr);
    void reveal(bool pinned, double peekFor);
    void setRevealed(bool revealed);
    void dismiss();
    // Raises the line and unlocks it; an empty deck lets it go altogether.
    void putAway();
    // A deck key or menu item: put away when that deck already shows, else open pinned on it.
    void showDeck(Line::Deck deck);
    void openPinned();
    // A rest of the pointer at the top of the screen: down until the pointer leaves it.
    void restBringsDown();
    // The rope's lock.
    void prop(bool on);
    void focusRinging();

    // The first launch: open pinned, and let an empty line go again 5 s later unless the user
    // has opened or locked it meanwhile.
    void welcome();
    // A card of either deck came or went: let an empty line go 0.7 s later unless it was
    // opened explicitly.
    void cardsChanged();
    // Runs cardsChanged() a turn of the event loop after every change of either deck's cards,
    // so that taking down the last note lets the line go just as the last clipboard card does.
    void followCards();

    // For the pointer tick: the pointer came near a pinned line, or a click in the menu bar.
    void clearPinned() { pinned_ = false; }

private:
    bool isBlocked() const;
    void placeUnderPointer();
    void letGoIfStillEmpty();
    void updatePanelKeys();
    void setPropped(bool on);
    static bool quietHang();

    Line& line_;
    PanelControl& panel_;
    ShowHideClock& clock_;
    Hooks hooks_;

    bool wanted_ = false;
    bool isPresent_ = false;
    bool isRevealed_ = false;
    bool keepOpen_ = false;
    bool pinned_ = false;
    bool propped_ = false;
    qint64 peekUntil_ = distantPast;
    // Counts explicit opens, so a delayed check can tell that one happened after it was set.
    quint64 opens_ = 0;
};

} // namespace quillane
