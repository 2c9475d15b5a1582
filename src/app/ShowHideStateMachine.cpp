/*
 * Decides from a few flags when the panel is ordered in and out and when the line is lowered.
 * Openers such as comeDown(), openPinned() and prop() set wanted_, call refresh() to settle
 * presence, then reveal(); the order matters, because reveal() does nothing unless the line is
 * present. Raising goes through setRevealed(false), which also ends the pin and the peek. The
 * delayed steps read the flags again when they run, so a change made meanwhile wins.
 */
#include "app/ShowHideStateMachine.h"

#include "core/CallIfSet.h"
#include "core/QuillaneLog.h"
#include "platform/Defaults.h"

#include <QPointer>
#include <cmath>

namespace quillane {

ShowHideStateMachine::ShowHideStateMachine(Line& line, PanelControl& panel, ShowHideClock& clock,
                                           Hooks hooks, QObject* parent)
    : QObject(parent), line_(line), panel_(panel), clock_(clock), hooks_(std::move(hooks)) {}

bool ShowHideStateMachine::quietHang() {
    return Defaults::shared().boolValue(quietHangKey, false);
}

// Tests the panel's own screen first and the pointer's only when the panel has none. With no
// screen at all, nothing counts as blocking.
bool ShowHideStateMachine::isBlocked() const {
    QScreen* screen = panel_.placedScreen();
    if (!screen && hooks_.screenUnderPointer)
        screen = hooks_.screenUnderPointer();
    if (!screen || Defaults::shared().boolValue(showOverFullScreenKey, false))
        return false;
    return hooks_.fullScreenActive && hooks_.fullScreenActive(screen);
}

void ShowHideStateMachine::placeUnderPointer() {
    if (QScreen* screen = hooks_.screenUnderPointer ? hooks_.screenUnderPointer() : nullptr)
        panel_.place(screen);
}

void ShowHideStateMachine::refresh() {
    if (!wanted_ || isBlocked()) {
        dismiss();
    } else if (!isPresent_) {
        isPresent_ = true;
        panel_.setFullyOpaque();
        if (isRevealed_)
            panel_.orderFront();
    }
    callIfSet(hooks_.startPointerTick);
}

void ShowHideStateMachine::dismiss() {
    if (!isPresent_)
        return;
    isPresent_ = false;
    setRevealed(false);
    // A line that becomes present again within these 400 ms keeps its panel.
    clock_.after(orderOutAfterDismissMs, this, [this] {
        if (!isPresent_)
            panel_.orderOut();
    });
}

void ShowHideStateMachine::setRevealed(bool revealed) {
    if (revealed == isRevealed_)
        return;
    isRevealed_ = revealed;
    line_.setRevealed(revealed);
    updatePanelKeys();
    if (revealed) {
        callIfSet(hooks_.lineDidShow);
        if (isPresent_)
            panel_.orderFront();
        return;
    }
    callIfSet(hooks_.lineDidHide);
    // The panel stays for 300 ms after the line is told to go up; a reveal in that time keeps it,
    // since the flag is read when the step runs.
    clock_.after(orderOutAfterRaiseMs, this, [this] {
        if (!isRevealed_)
            panel_.orderOut();
    });
    pinned_ = false;
    peekUntil_ = distantPast;
    panel_.setIgnoresMouseEvents(true);
}

void ShowHideStateMachine::reveal(bool pinned, double peekFor) {
    // A blocked line is not present, so a card arriving then leaves wanted_ set but gets no peek.
    if (!isPresent_)
        return;
    // Only sets the pin, so a peek over a pinned line leaves it pinned.
    if (pinned)
        pinned_ = true;
    // Seconds become milliseconds: at 10000 on the clock, a peek of 2.5 ends at 12500.
    if (peekFor > 0)
        peekUntil_ = clock_.nowMs() + qint64(std::llround(peekFor * 1000));
    setRevealed(true);
    if (peekFor <= 0)
        focusRinging();
}

void ShowHideStateMachine::comeDown(QScreen* on) {
    if (on)
        panel_.place(on);
    else
        placeUnderPointer();
    wanted_ = true;
    refresh();
    if (!quietHang())
        reveal(false, peekSeconds);
}

void ShowHideStateMachine::openPinned() {
    ++opens_;
    keepOpen_ = true;
    wanted_ = true;
    placeUnderPointer();
    refresh();
    reveal(true, 0);
}

void ShowHideStateMachine::restBringsDown() {
    wanted_ = true;
    refresh();
    reveal(false, 0);
}

void ShowHideStateMachine::setPropped(bool on) {
    propped_ = on;
    line_.setPropped(on);
}

void ShowHideStateMachine::putAway() {
    QuillaneLog::write(QStringLiteral("Line put away, cards on the line: %1").arg(line_.liveCount()));
    setPropped(false);
    setRevealed(false);
    // While cards are left, wanted_ stays as it is, so the line goes up but remains present.
    if (line_.liveCount() == 0) {
        keepOpen_ = false;
        wanted_ = false;
        refresh();
    }
}

void ShowHideStateMachine::showDeck(Line::Deck deck) {
    if (line_.deck() == deck && isRevealed_) {
        putAway();
        return;
    }
    line_.setDeck(deck);
    openPinned();
}

void ShowHideStateMachine::prop(bool on) {
    if (on == propped_)
        return;
    if (!on) {
        setPropped(false);
        putAway();
        return;
    }
    ++opens_;
    setPropped(true);
    keepOpen_ = true;
    wanted_ = true;
    placeUnderPointer();
    refresh();
    reveal(true, 0);
}

void ShowHideStateMachine::focusRinging() {
    const QSet<QUuid>& ringing = line_.ringingNoteIDs();
    if (ringing.isEmpty())
        return;
    for (const Tolped& card : line_.matching()) {
        if (!ringing.contains(card.id))
            continue;
        // Without the hook a page is taken to hold one card. Only the first ringing card is tried,
        // whatever centre() returns.
        const int room = hooks_.pagerRoom ? hooks_.pagerRoom() : 1;
        if (line_.centre(card.id, room))
            QuillaneLog::write(QStringLiteral("Ringing card centred on the line: ") +
                               card.id.toString(QUuid::WithoutBraces).toUpper());
        return;
    }
}

void ShowHideStateMachine::welcome() {
    keepOpen_ = true;
    wanted_ = true;
    refresh();
    reveal(true, 0);
    // openPinned() and prop(true) raise this count: 0 here and 1 at the check means the line was
    // opened again, so it stays.
    const quint64 opensAtWelcome = opens_;
    clock_.after(firstLaunchCheckMs, this, [this, opensAtWelcome] {
        // A lock or a second open since the welcome is the user's own wish to keep the line.
        if (line_.liveCount() != 0 || propped_ || opens_ != opensAtWelcome)
            return;
        keepOpen_ = false;
        wanted_ = false;
        refresh();
    });
}

void ShowHideStateMachine::cardsChanged() {
    if (line_.liveCount() != 0 || keepOpen_)
        return;
    // Several changes can each set a check; once one has let the line go, dismiss() returns at
    // once for the rest.
    clock_.after(emptyCheckMs, this, [this] { letGoIfStillEmpty(); });
}

void ShowHideStateMachine::followCards() {
    // Queued, so cardsChanged() counts the cards after the code that emitted the signal has
    // returned.
    connect(&line_, &Line::itemsChanged, this, &ShowHideStateMachine::cardsChanged,
            Qt::QueuedConnection);
    connect(&line_, &Line::notesChanged, this, &ShowHideStateMachine::cardsChanged,
            Qt::QueuedConnection);
}

void ShowHideStateMachine::letGoIfStillEmpty() {
    if (line_.liveCount() != 0 || keepOpen_)
        return;
    wanted_ = false;
    refresh();
}

void ShowHideStateMachine::updatePanelKeys() {
    callIfSet(hooks_.updateSpaceKey);
}

} // namespace quillane
