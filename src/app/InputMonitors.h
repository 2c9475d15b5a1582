#pragma once

#include "app/HotKey.h"
#include "app/PanelControl.h"
#include "app/ShowHideStateMachine.h"
#include "core/Line.h"
#include "core/Tolped.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;
class QScreen;

namespace quillane {

// The mouse and keyboard watching the shell does outside the line's own views: clicks
// elsewhere or on the top panel put the line away, the wheel and the side buttons page the
// showing deck, Ctrl+Return and Space open the preview of the card under the pointer, and
// Esc unlocks a locked line. Presses that go to this program's windows are seen by an event
// filter on the application; presses anywhere else by XInput2 raw events (RawInput). While
// the line shows over another program and the pointer is on a card, Space is a global
// shortcut of its own. Main thread only.
class InputMonitors : public QObject {
    Q_OBJECT
public:
    static inline const QString sideButtonPagingKey = QStringLiteral("sideButtonPaging");
    static inline const QString panReversedKey = QStringLiteral("panReversed");
    static constexpr qreal cardGrowth = 4;
    static constexpr double preciseUnit = 60;
    static constexpr double wheelUnit = 0.2;
    static constexpr int maxSteps = 3;

    // What these rules ask of parts of the program that are not theirs; an empty hook is a
    // part that is not there.
    struct Hooks {
        // Whether the point is on the desktop's top panel itself; empty: TriggerBand's answer.
        std::function<bool(const QPoint&)> isMenuBar;
        // A card is being dragged; empty: whether the line has a dragging card.
        std::function<bool()> isDragging;
        // The pointer is over a note card whose rows scroll.
        std::function<bool()> pointerOnScrollableCard;
        // The card's rectangle on screen (global, top-left origin); none off the visible page.
        std::function<std::optional<QRectF>(const QUuid&)> cardFrame;
        // The zoom preview.
        std::function<bool()> zoomIsShowingAny;
        std::function<void()> dismissZoom;
        // Opens the card's preview below `anchor` (global), or closes it when it shows it.
        std::function<void(const Tolped& card, const QPointF& anchor, QScreen* screen)> toggleZoom;
        // Opens a file in its default application; empty: the desktop's default handler.
        std::function<void(const QUrl&)> openFile;
    };

    InputMonitors(Line& line, ShowHideStateMachine& showHide, PanelControl& panel, Hooks hooks,
                  QObject* parent = nullptr);
    ~InputMonitors() override;

    // Each installs one group of monitors, once; launch calls all of them, in this order.
    void watchMenuBarClicks();
    void watchOutsideClicks();
    void watchScroll();
    void watchSideButtons();
    void watchZoomKey();
    void watchSpacePreview();
    void watchFrontmost();

    // Arms the Space key while the line shows over another program with the pointer on a
    // card (or a preview open), and disarms it otherwise. The pointer tick calls it.
    void updateSpaceKey();
    // The same, with the pointer known to be at this global position.
    void updateSpaceKey(const QPoint& pointer);
    bool spaceKeyArmed() const { return spaceHotKey_ != nullptr; }

    // The card whose rectangle, grown by 4, holds the pointer (or the given global point).
    std::optional<QUuid> hoveredCardID() const;
    std::optional<QUuid> hoveredCardID(const QPoint& pointer) const;
    // Opens, closes or acts on the preview of the card under the pointer.
    void toggleHoveredZoom();

    // A press on our own status item: in the top panel it counts as a click on the menu bar,
    // so the line goes up and no rest brings it down over the menu that opens.
    void statusItemPressed();

    // Pages the showing deck by a scroll delta: precise deltas (trackpads) in points, wheel
    // deltas in notches. Parts of a step wait in the accumulator for the next delta.
    void page(double delta, bool precise);
    double panAccumulator() const { return panAccumulator_; }

signals:
    // A click landed on the desktop's top panel: the notch and menu-bar trigger stays quiet
    // until the pointer has left it.
    void menuBarClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool showsOverAnotherProgram() const;
    void armSpaceKey(bool armed);
    void installFilter();
    void connectRawInput();

    void menuBarClick(const QPoint& pointer);
    void quietTheMenuBar();
    bool isInMenuBarBand(const QPoint& pointer) const;
    void outsideClick(const QPoint& pointer);
    bool isOutsideClickCandidate(const QPoint& pointer) const;
    void scroll(double dx, double dy, bool precise, bool local, const QPoint& pointer);
    void logWheel(double dx, double dy, bool local);
    // Side buttons by their number counted from 0: the mouse's back and forward buttons.
    static constexpr int backButton = 3;
    static constexpr int forwardButton = 4;
    void sideButton(int button, const QPoint& pointer);
    void escape();

    void rawButtonPressed(int button);
    void rawKeyPressed(quint32 keysym, int modifiers);
    bool localKeyPressed(const QKeyEvent& key);

    bool isInLineBand(const QPoint& pointer) const;
    int pagerRoom() const;
    bool isDragging() const;
    bool zoomIsShowingAny() const;
    bool textInputHasFocus() const;
    bool pagerHasRoomToMove(int room) const;

    Line& line_;
    ShowHideStateMachine& showHide_;
    PanelControl& panel_;
    Hooks hooks_;

    bool filterInstalled_ = false;
    bool rawConnected_ = false;
    bool menuBarClicks_ = false;
    bool outsideClicks_ = false;
    bool scroll_ = false;
    bool sideButtons_ = false;
    bool zoomKey_ = false;
    bool spacePreview_ = false;

    std::unique_ptr<HotKey> spaceHotKey_;
    double panAccumulator_ = 0;
    QElapsedTimer lastWheelLog_;
};

} // namespace quillane
