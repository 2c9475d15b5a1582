#pragma once

#include "app/PanelControl.h"
#include "lineui/FramePainting.h"

#include <QList>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <functional>
#include <optional>

namespace quillane {

class ToolTipRest;

// The one frameless window the line hangs in: across the whole width of a screen's available
// area, from its top edge, as deep as the showing deck needs. It never takes the focus,
// shows on every desktop and above full-screen windows, and lets clicks through while
// ignoring mouse events. It only carries the line's view, which does all the drawing.
class LinePanel : public QWidget, public PanelControl, public FramePainting {
    Q_OBJECT
public:
    static constexpr int clipboardDepth = 210;
    static constexpr int notesDepth = 344;

    // Takes the line's view as its content; the view never resizes the panel.
    explicit LinePanel(QWidget* content);
    ~LinePanel() override;

    // The one line panel, once the application has made it.
    static LinePanel* current();

    // Windows of ours that stay above the panel when it comes to the front (the window
    // manager cannot stack its windows over this one): the note panel, the capture overlay.
    // Each is asked for its window, none while it has none. Open menus of ours always stay
    // above too.
    void keepBeneath(std::function<QWindow*()> window);
    // Puts the panel beneath the lowest of those windows and menus that show.
    void stayBeneathOthers();

    // The panel's depth in points; 210 until the application installs its own.
    std::function<int()> depthProvider = [] { return clipboardDepth; };

    // The screen the pointer is on: the first whose frame holds it, else the primary screen,
    // else the first screen; none without screens.
    static QScreen* screenUnderPointer();
    // The index of the first frame holding the point (top and left edges in, bottom and right
    // edges out).
    static std::optional<qsizetype> indexHolding(const QPoint& point, const QList<QRect>& frames);
    // Where the panel hangs on a screen with this available area.
    static QRect frameFor(const QRect& available, int depth);

    QWidget* content() const { return content_; }

    // While the panel takes clicks, it takes them only inside this region (panel
    // coordinates); until one is given, anywhere on the panel.
    void setInputRegion(const QRegion& region);

    // PanelControl
    void orderFront() override;
    void orderOut() override;
    bool isOnScreen() const override { return isVisible(); }
    void setFullyOpaque() override { setWindowOpacity(1.0); }
    void setIgnoresMouseEvents(bool ignores) override;
    bool ignoresMouseEvents() const override { return ignoresMouse_; }
    void place(QScreen* screen) override;
    QScreen* placedScreen() const override { return placedScreen_; }
    QRect frame() const override { return geometry(); }

    // FramePainting: the backdrop.
    void paintFrame(QPainter& painter, const QRegion& region) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyInputShape();
    void hearRestingPointer();
    void takeBackdrop();
    QList<QWindow*> windowsAbove() const;

    QWidget* content_;
    QList<std::function<QWindow*()>> windowsAbove_;
    QPointer<QScreen> placedScreen_;
    ToolTipRest* toolTipRest_;
    bool ignoresMouse_ = true;
    std::optional<QRegion> inputRegion_;
    // Without a compositor the see-through parts would show black: what lay beneath the
    // panel when it came down, painted behind the line instead. Null with a compositor.
    QImage backdrop_;
};

} // namespace quillane
