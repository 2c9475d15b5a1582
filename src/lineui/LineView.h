#pragma once

#include "core/Line.h"
#include "lineui/CachedLayer.h"
#include "lineui/CardMenu.h"
#include "lineui/CardPresses.h"
#include "lineui/CardServices.h"
#include "lineui/FramePacer.h"
#include "lineui/FramePainting.h"
#include "lineui/GrabArea.h"
#include "lineui/Motion.h"
#include "lineui/RopeMarks.h"
#include "lineui/ServerFrames.h"
#include "lineui/TolpedView.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QRegion>
#include <QTimer>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace quillane {

class Pager;

// The line inside its panel: the rope, the page of cards hanging from it, the rope marks
// and the hint of an empty deck, one custom-painted widget over the `Line`. It slides the
// whole line up and down with `Line::revealed`, tells the `Line` where its cards and marks
// are, and repaints only while something moves.
class LineView : public QWidget, public FramePainting {
    Q_OBJECT

public:
    // Seconds on a steady clock; the view's animations run on it.
    using Clock = std::function<double()>;

    explicit LineView(Line& line, QWidget* parent = nullptr, Clock clock = {});
    ~LineView() override;

    Line& line() const { return line_; }
    int pageSize() const;
    // The card views of the page, in page order.
    QList<const TolpedView*> cardViews() const;
    const TolpedView* cardView(const QUuid& id) const;
    // The current vertical offset of the whole line (0 when down).
    double slideOffset() const;
    double hintOpacity() const;
    bool isAnimating() const { return frameTimer_.isActive(); }

    // Where the pager bar's centre goes, in the view's coordinates before the slide.
    QPointF pagerCentre() const;
    // Whether the pager bar shows.
    bool showsPager() const;
    // The pager bar reports its frame here; a frame that differs from the last one is logged.
    void reportPagerRect(const QRectF& rect);
    Pager* pager() const { return pager_; }
    // What a card's context menu reaches outside the line.
    CardMenu::Hooks cardMenuHooks;

    // The note editor, zoom preview, player and reminder wording the cards reach.
    void setCardServices(CardServices services);
    // The player started, stopped or moved on: the recording strips show it.
    void notePlayerChanged();

    void paintFrame(QPainter& painter, const QRegion& region) override;

    // How long the line stays put away before letGoOfPictures runs.
    static constexpr int picturesKeptHiddenMs = 30'000;
    // Lets go of every picture the view keeps of its cards, its marks and its frames; they are
    // drawn again when next shown.
    void letGoOfPictures();

signals:
    // The plus mark on the rope was clicked: the note editor should open on a new note.
    void newNoteRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void connectLine();
    void relayout(bool animated);
    void slide();
    void blowGust();
    void applyCardFlags();
    void reportRects(bool placingPager = true);
    void hover(std::optional<QPointF> point);
    void animate();
    void finishMotion();
    int quietTicks(double t, double interval, double pixelRatio) const;
    QRect slideReach(double lowestOffset) const;
    void redraw(const QRegion& region);
    void tick();
    double now() const { return clock_(); }
    // The frame timer's own time, whatever clock the motions follow.
    double steadyMs() const { return steady_.nsecsElapsed() / 1e6; }
    QPointF marksCentre() const;
    std::optional<int> markAt(QPointF point) const;
    void placePager(double offset);
    double pagerStandsAt(double slid) const;
    void wireCard(TolpedView& card);
    void refreshNoteFaces();

    Line& line_;
    Clock clock_;
    QElapsedTimer steady_;
    QTimer frameTimer_;
    // While the line is put away, the page's pictures are kept only so long: the next peek
    // after a quick copy finds them, and a line left up gives their memory back.
    QTimer letGoTimer_;
    ServerFrames serverFrames_{*this};
    FramePacer pacer_;
    std::vector<std::unique_ptr<TolpedView>> cards_;  // the page, in order
    QList<QUuid> pageIDs_;
    bool deckEmpty_ = true;
    Motion slide_{0, Motion::pixelTolerance};
    Motion hint_;
    std::optional<int> hoveredMark_;
    // Where the pointer last moved over the view, while it is over it: cards that move under
    // a still pointer take the hover from there.
    std::optional<QPointF> pointer_;
    CachedLayer marksLayer_;
    bool slideReported_ = true;
    double lastTick_ = 0;
    Pager* pager_ = nullptr;
    double pagerOffset_ = 0; // the slide's offset where the pager was placed last
    mutable std::optional<double> pillDepth_;
    CardServices services_;
    GrabArea grabArea_{line_, services_};
    CardPresses presses_{cards_, [this] { return slide_.value(now()); }};
};

} // namespace quillane
