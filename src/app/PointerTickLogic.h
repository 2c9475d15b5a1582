#pragma once

#include "core/Line.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <limits>
#include <optional>

namespace quillane {

// What one look at the pointer decides, without touching any window: while the line is up,
// whether the pointer has rested long enough in the band at the top of a screen to bring it
// down, and on which deck; while it is down, whether the pointer is near it, and whether it
// has been away long enough for the line to go up. Times in milliseconds on a clock that
// never jumps.
class PointerTickLogic {
public:
    static constexpr qint64 awayMs = 500;
    static constexpr int nearBelow = 50;
    static constexpr int lineBandDepth = 260;
    static constexpr qint64 restLogEveryMs = 1000;
    static constexpr qint64 distantPast = std::numeric_limits<qint64>::min() / 2;
    static constexpr int clipboardSlot = 188;
    static constexpr int notesSlot = 240;
    static constexpr int sideRoom = 200;

    struct Screen {
        QRect frame;
        QRect available;
        QString name;
    };

    struct RestSettings {
        bool opensFromNotch = true;
        bool showOverFullScreen = false;
        int restMs = 250;
    };

    // Asked only while the pointer rests in a band, never on an idle tick.
    struct Probes {
        std::function<RestSettings()> settings;
        std::function<bool(qsizetype screen)> fullScreenActive;
        // A window of ours that stands above the line is up over the screens (the capture
        // overlay): nothing comes down beneath it.
        std::function<bool()> ownOverlayShows;
        // The deck a rest at this point of that screen brings down.
        std::function<Line::Deck(const QPoint& pointer, qsizetype screen)> deckAt;
    };

    struct LineState {
        bool revealed = false;
        bool pinned = false;
        bool propped = false;
        bool dragging = false;
        bool pressed = false;
        bool peeking = false;
        QRect panelFrame;
        // The frame of the screen the panel was placed on; none before it was placed.
        std::optional<QRect> panelScreenFrame;

        bool operator==(const LineState&) const = default;
    };

    struct ComeDown {
        qsizetype screen = -1;
        Line::Deck deck = Line::Deck::clipboard;
    };

    struct Decision {
        bool clearPinned = false;
        bool goUp = false;
        std::optional<ComeDown> comeDown;
        // For the text log, in order.
        QStringList log;
    };

    explicit PointerTickLogic(Probes probes);

    Decision tick(const QPoint& pointer, qint64 nowMs, const QList<Screen>& screens,
                  const LineState& line);

    // When a look must be taken even if the pointer does not move: when the rest or the
    // away delay under way runs out, or, while the pointer rests in a band where a rest
    // cannot count now (a full-screen window, the setting off), a second later to look
    // again. None while nothing waits on time.
    std::optional<qint64> nextLookMs() const;

    // A click landed on the menu bar: no rest counts until the pointer has left the band.
    void suppressMenuBar();
    bool menuBarSuppressed() const { return menuBarSuppressed_; }
    std::optional<qint64> hotZoneSince() const { return hotZoneSince_; }
    std::optional<qint64> awaySince() const { return awaySince_; }

    // The first screen whose frame holds the point.
    static std::optional<qsizetype> screenHolding(const QPoint& point, const QList<Screen>& screens);
    // The panel's width, widened downwards by 50 and up to the top of the panel's screen.
    static QRect nearRect(const LineState& line);
    // The top 260 of the panel's screen, as wide as the panel.
    static QRect lineBand(const QRect& panelFrame, const std::optional<QRect>& panelScreenFrame);
    // How many cards one page holds on a panel this wide.
    static int pagerRoom(int panelWidth, Line::Deck deck);

private:
    void raisedSteps(const QPoint& pointer, qint64 now, const QList<Screen>& screens,
                     std::optional<qsizetype> screen, bool inZone, const LineState& line,
                     Decision& decision);
    void loweredSteps(const QPoint& pointer, qint64 now, const LineState& line,
                      Decision& decision);
    QString restLogLine(const RestSettings& settings, bool blocked, const LineState& line) const;

    Probes probes_;
    std::optional<qint64> hotZoneSince_;
    std::optional<qint64> awaySince_;
    qint64 lastTriggerLog_ = distantPast;
    int restMs_ = RestSettings{}.restMs;
    // The pointer rests in a band where a rest could not count at that moment.
    std::optional<qint64> heldInZoneAt_;
    bool menuBarSuppressed_ = false;
};

} // namespace quillane
