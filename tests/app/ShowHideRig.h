/*
 * Lets tests drive the show-and-hide logic step by step, with no real window and no real waiting.
 * ShowHideRig builds a Line, the state machine and the pointer tick around a RecordingPanel and a
 * ManualClock, and clears stored settings and data first. Delayed steps queue in the clock and run
 * inside advance(), so a test acts, moves the time on, and then compares state() or the log lines.
 * The named LineState values are the expected results those comparisons use.
 */
#pragma once

// The show-and-hide logic without a window: a panel that records what it was told, a clock
// that moves only when the test says so, and a real line in the test's temporary home.

#include "app/LinePanel.h"
#include "app/PointerTick.h"
#include "app/ShowHideStateMachine.h"
#include "core/Line.h"
#include "core/QuillaneLog.h"
#include "platform/AppPaths.h"
#include "platform/Defaults.h"

#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

// Readable QStrings in GoogleTest's messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace quillane::test {

// Stands in for the real panel: orders change plain public fields and counters, which tests read
// and may also set by hand to prepare a situation.
class RecordingPanel : public PanelControl {
public:
    void orderFront() override {
        onScreen = true;
        ++fronts;
    }
    void orderOut() override {
        onScreen = false;
        ++outs;
    }
    bool isOnScreen() const override { return onScreen; }
    void setFullyOpaque() override { opaque = true; }
    void setIgnoresMouseEvents(bool value) override { ignores = value; }
    bool ignoresMouseEvents() const override { return ignores; }
    void place(QScreen* screen) override {
        placed = screen;
        // The depth is asked for at each placing, so a change of deck shows in the frame only
        // after place() is called again. Without a callback the clipboard depth is used. The
        // screen must not be null.
        rect = LinePanel::frameFor(screen->availableGeometry(), depth ? depth() : LinePanel::clipboardDepth);
        ++places;
    }
    QScreen* placedScreen() const override { return placed; }
    QRect frame() const override { return rect; }

    bool onScreen = false;
    bool opaque = false;
    bool ignores = true;
    std::function<int()> depth;
    QScreen* placed = nullptr;
    QRect rect;
    int fronts = 0;
    int outs = 0;
    int places = 0;
};

class ManualClock : public ShowHideClock {
public:
    qint64 nowMs() const override { return now; }
    void after(int ms, QObject* context, std::function<void()> step) override {
        // The sequence number breaks ties, so steps due at the same moment run in the order they
        // were queued.
        steps.push_back({now + ms, sequence++, context, std::move(step)});
    }

    // Moves the time on, running every step that comes due on the way, in order.
    void advance(qint64 ms) {
        const qint64 target = now + ms;
        for (;;) {
            // The earliest step is looked up afresh on each pass, because a step may queue another
            // that is due within the same advance. With advance(1200), a step at 700 that queues
            // one for 300 ms later sees that one run too, at 1000.
            auto next = std::min_element(steps.begin(), steps.end(), [](const Step& a, const Step& b) {
                return a.due != b.due ? a.due < b.due : a.order < b.order;
            });
            if (next == steps.end() || next->due > target)
                break;
            // Taken out of the list before it runs: run() may call after(), and growing the vector
            // would leave `next` dangling.
            Step step = std::move(*next);
            steps.erase(next);
            // A step sees its own due time as the present, so the delays it queues count from
            // there and not from the target.
            now = step.due;
            // The pointer turns null when its object is destroyed, and the step is then dropped
            // instead of running against a dead object.
            if (step.context)
                step.run();
        }
        now = target;
    }

    qint64 now = 0;

private:
    struct Step {
        qint64 due;
        quint64 order;
        QPointer<QObject> context;
        std::function<void()> run;
    };
    std::vector<Step> steps;
    quint64 sequence = 0;
};

// The visible state of the line, as the state table names it.
struct LineState {
    // The order of these fields matters: state() fills them by position, and the named states
    // below must list theirs in the same order.
    bool wanted = false;
    bool present = false;
    bool revealed = false;
    bool keepOpen = false;
    bool pinned = false;
    bool propped = false;
    bool onScreen = false;

    // Compares field by field, so one EXPECT_EQ checks the whole state and the printer below shows
    // which field differs.
    bool operator==(const LineState&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const LineState& s) {
    return out << "{wanted=" << s.wanted << " present=" << s.present << " revealed=" << s.revealed
               << " keepOpen=" << s.keepOpen << " pinned=" << s.pinned << " propped=" << s.propped
               << " onScreen=" << s.onScreen << "}";
}

// Named states of the table; `onScreen` is the panel once its delayed order-out has run.
inline const LineState away{};
// The line is wanted and has its place, but hangs raised and the panel is off the screen.
inline const LineState up{.wanted = true, .present = true};
inline const LineState peeking{.wanted = true, .present = true, .revealed = true, .onScreen = true};
inline const LineState pinnedDown{.wanted = true, .present = true, .revealed = true, .keepOpen = true,
                                  .pinned = true, .onScreen = true};
inline const LineState proppedDown{.wanted = true, .present = true, .revealed = true,
                                   .keepOpen = true, .pinned = true, .propped = true, .onScreen = true};

struct ShowHideRig {
    ShowHideRig() {
        // Cleared before the Line is made, so settings, cards and notes stored by an earlier test
        // cannot shape this one.
        Defaults::shared().remove(ShowHideStateMachine::quietHangKey);
        Defaults::shared().remove(ShowHideStateMachine::showOverFullScreenKey);
        QFile::remove(AppPaths::dataPath(QStringLiteral("History.json")));
        QFile::remove(AppPaths::dataPath(QStringLiteral("Notes.json")));
        Defaults::shared().remove(QStringLiteral("lineDeck"));
        line = std::make_unique<Line>();
        // The callbacks capture `this`, so a rig must stay where it was constructed.
        panel.depth = [this] {
            return line->deck() == Line::Deck::notes ? LinePanel::notesDepth : LinePanel::clipboardDepth;
        };
        ShowHideStateMachine::Hooks hooks;
        hooks.screenUnderPointer = [] { return QGuiApplication::primaryScreen(); };
        hooks.fullScreenActive = [this](QScreen*) { return fullScreen; };
        // Only counts the requests. No timer runs, so the pointer moves on only through
        // pointerFor() or a direct tick.
        hooks.startPointerTick = [this] { ++tickStarts; };
        hooks.pagerRoom = [] { return 7; };
        showHide = std::make_unique<ShowHideStateMachine>(*line, panel, clock, std::move(hooks));
        tick = std::make_unique<PointerTick>(*showHide, *line, panel, clock);
        // Taken last, so lines logged while the rig was being built are left out as well.
        QuillaneLog::flush();
        logStart = QuillaneLog::allText().size();
    }

    LineState state() const {
        return {showHide->wanted(), showHide->isPresent(), showHide->isRevealed(), showHide->keepOpen(),
                showHide->pinned(), showHide->propped(), panel.onScreen};
    }

    // Puts the card on the line and nothing more; the test tells the state machine about it with a
    // call of its own, such as comeDown().
    QUuid hangCard(const QString& text) {
        return line->hang(Payload::text(text), Origin(QStringLiteral("Test")), true);
    }

    // Log lines written since the rig was made, without their time stamps.
    QStringList logLines() const {
        QuillaneLog::flush();
        QStringList lines;
        // Cuts each line two characters after the first closing bracket: "[12:00:01] Line put
        // away" becomes "Line put away".
        for (const QString& line : QuillaneLog::allText().mid(logStart).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            lines.append(line.mid(line.indexOf(QLatin1Char(']')) + 2));
        return lines;
    }

    // Only the lines the show-and-hide logic writes.
    QStringList showHideLogLines() const {
        QStringList lines;
        for (const QString& line : logLines())
            if (line.startsWith("Line put away") || line.startsWith("Ringing card"))
                lines.append(line);
        return lines;
    }

    // Ticks the pointer at 30 Hz for this long with the pointer at `at`.
    void pointerFor(qint64 ms, const QPoint& at) {
        // Whole ticks are used, so the time is rounded up: an interval of 33 ms would turn 100 ms
        // into four ticks and 132 ms. The clock moves before each tick.
        for (qint64 spent = 0; spent < ms; spent += PointerTick::intervalMs) {
            clock.advance(PointerTick::intervalMs);
            tick->tick(at);
        }
    }

    // The panel, the clock and the line are declared before the state machine and the tick that
    // work on them, so they are destroyed after them.
    RecordingPanel panel;
    ManualClock clock;
    bool fullScreen = false;
    int tickStarts = 0;
    std::unique_ptr<Line> line;
    std::unique_ptr<ShowHideStateMachine> showHide;
    std::unique_ptr<PointerTick> tick;
    qsizetype logStart = 0;
};

} // namespace quillane::test
