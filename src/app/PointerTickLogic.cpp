/*
 * Turns one sample of pointer position, time, screens and line state into a Decision that the
 * caller carries out. tick() finds the screen and its band, then hands over to loweredSteps()
 * while the line is revealed and to raisedSteps() otherwise. Both measure a delay by storing the
 * time its condition was first seen, so the state lives between ticks and is judged only when one
 * comes. nextLookMs() reads those stored times and so describes what the latest tick left behind.
 */
#include "app/PointerTickLogic.h"

#include "app/TriggerBand.h"
#include "platform/OutsideText.h"

#include <algorithm>

namespace quillane {

namespace {

QString said(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace

PointerTickLogic::PointerTickLogic(Probes probes) : probes_(std::move(probes)) {}

void PointerTickLogic::suppressMenuBar() {
    menuBarSuppressed_ = true;
    // Without this, nextLookMs() would go on announcing the end of a rest that can no longer
    // count.
    hotZoneSince_.reset();
}

std::optional<qsizetype> PointerTickLogic::screenHolding(const QPoint& point,
                                                         const QList<Screen>& screens) {
    for (qsizetype i = 0; i < screens.size(); ++i)
        if (screens[i].frame.contains(point))
            return i;
    return std::nullopt;
}

QRect PointerTickLogic::nearRect(const LineState& line) {
    const QRect& frame = line.panelFrame;
    const int top = line.panelScreenFrame ? line.panelScreenFrame->top() : frame.top();
    // Top plus height is one past the last row, so the difference is a true height: a panel at 30,
    // 200 high, on a screen starting at 0 gives 280 rows from 0.
    const int bottom = frame.top() + frame.height() + nearBelow;
    return QRect(frame.left(), top, frame.width(), bottom - top);
}

QRect PointerTickLogic::lineBand(const QRect& panelFrame,
                                 const std::optional<QRect>& panelScreenFrame) {
    const int top = panelScreenFrame ? panelScreenFrame->top() : panelFrame.top();
    return QRect(panelFrame.left(), top, panelFrame.width(), lineBandDepth);
}

int PointerTickLogic::pagerRoom(int panelWidth, Line::Deck deck) {
    const int slot = deck == Line::Deck::notes ? notesSlot : clipboardSlot;
    const double room = double(panelWidth - sideRoom) / slot;
    // The extra one counts the card that fits only in part: 1400 wide leaves 1200, or 6.38
    // clipboard slots, giving 7. A panel narrower than the side room still gets 1.
    return std::max(1, int(room) + 1);
}

std::optional<qint64> PointerTickLogic::nextLookMs() const {
    // At most one of the three times is set, as each branch of a tick clears the others, so their
    // order here does not matter.
    if (hotZoneSince_)
        return *hotZoneSince_ + restMs_;
    if (awaySince_)
        return *awaySince_ + awayMs;
    if (heldInZoneAt_)
        return *heldInZoneAt_ + restLogEveryMs;
    return std::nullopt;
}

PointerTickLogic::Decision PointerTickLogic::tick(const QPoint& pointer, qint64 now,
                                                  const QList<Screen>& screens,
                                                  const LineState& line) {
    Decision decision;
    // Holds for one tick only; raisedSteps() sets it again if the pointer is still held.
    heldInZoneAt_.reset();
    const std::optional<qsizetype> screen = screenHolding(pointer, screens);
    bool inZone = false;
    if (screen) {
        const Screen& on = screens[*screen];
        const QRect band = TriggerBand::menuBar(on.frame, on.available);
        // Without a notch the zone is the whole band.
        inZone = band.contains(pointer);
        if (!inZone)
            menuBarSuppressed_ = false;
    } else {
        menuBarSuppressed_ = false;
    }
    if (line.revealed)
        loweredSteps(pointer, now, line, decision);
    else
        raisedSteps(pointer, now, screens, screen, inZone, line, decision);
    return decision;
}

void PointerTickLogic::loweredSteps(const QPoint& pointer, qint64 now, const LineState& line,
                                    Decision& decision) {
    hotZoneSince_.reset();
    const bool near = nearRect(line).contains(pointer);
    // A pin holds the line only until the pointer first comes near; from then on the away delay
    // applies.
    const bool pinned = line.pinned && !near;
    decision.clearPinned = line.pinned && near;
    if (pinned || line.propped || line.dragging || line.pressed || near || line.peeking) {
        awaySince_.reset();
        return;
    }
    // The first tick away stores its own time: away seen at 1000 sends the line up on the first
    // tick at 1500 or later. Any holding condition in between starts the count over.
    const qint64 since = awaySince_.value_or(now);
    awaySince_ = since;
    if (now - since >= awayMs) {
        awaySince_.reset();
        decision.goUp = true;
    }
}

void PointerTickLogic::raisedSteps(const QPoint& pointer, qint64 now,
                                   const QList<Screen>& screens, std::optional<qsizetype> screen,
                                   bool inZone, const LineState& line, Decision& decision) {
    // A line that comes down again starts its away count afresh.
    awaySince_.reset();
    if (!inZone) {
        hotZoneSince_.reset();
        return;
    }
    const RestSettings settings = probes_.settings ? probes_.settings() : RestSettings{};
    // Kept for nextLookMs(), which does not ask the settings itself.
    restMs_ = settings.restMs;
    // Remembers the answer within this tick, since blocked() can run twice, for the log and for
    // the decision. Being in the zone implies that screen holds a value.
    std::optional<bool> fullScreen;
    const auto blocked = [&] {
        if (settings.showOverFullScreen)
            return false;
        if (!fullScreen)
            fullScreen = probes_.fullScreenActive && probes_.fullScreenActive(*screen);
        return *fullScreen;
    };

    if (now - lastTriggerLog_ >= restLogEveryMs) {
        lastTriggerLog_ = now;
        decision.log.append(restLogLine(settings, blocked(), line));
    }
    const auto covered = [&] { return probes_.ownOverlayShows && probes_.ownOverlayShows(); };
    // The overlay is asked about last, only if nothing else refuses. A refusal drops the time
    // already rested, so a full rest is needed afterwards.
    if (!settings.opensFromNotch || menuBarSuppressed_ || blocked() || covered()) {
        hotZoneSince_.reset();
        // Leaving the band lifts the menu-bar suppression; only the others can change while
        // the pointer stays.
        if (!menuBarSuppressed_)
            heldInZoneAt_ = now;
        return;
    }
    const qint64 since = hotZoneSince_.value_or(now);
    hotZoneSince_ = since;
    if (now - since < settings.restMs)
        return;
    // If the line is still up on the next tick, another full rest must pass before it is asked
    // down again.
    hotZoneSince_.reset();

    ComeDown comeDown;
    comeDown.screen = *screen;
    comeDown.deck = probes_.deckAt ? probes_.deckAt(pointer, *screen) : Line::Deck::clipboard;
    decision.comeDown = comeDown;
    decision.log.append(QStringLiteral("Notch brought the line down on ") +
                        OutsideText::logged(screens[*screen].name) +
                        QStringLiteral(", deck ") + Line::rawValue(comeDown.deck));
}

QString PointerTickLogic::restLogLine(const RestSettings& settings, bool blocked,
                                      const LineState& line) const {
    return QStringLiteral("Notch rest: opens=") + said(settings.opensFromNotch) +
           QStringLiteral(" suppressed=") + said(menuBarSuppressed_) + QStringLiteral(" blocked=") +
           said(blocked) + QStringLiteral(" revealed=") + said(line.revealed);
}

} // namespace quillane
