/*
 * Draws parts of a window straight onto a ServerCanvas, without Qt's backing store. present()
 * collects the region as a list of placed pictures, either from widgets that paint frames
 * themselves or by recording a render, adds the rider's pictures on top and hands the list to the
 * canvas. What was drawn this way is gathered in stale_, because the backing store knows nothing
 * of it, and eventFilter() has Qt repaint it at the next expose. The rider's pictures are kept
 * between frames until Qt paints, or until letGo() or settle().
 */
#include "lineui/ServerFrames.h"

#include "core/CallIfSet.h"
#include "lineui/FramePainting.h"
#include "platform/PictureRecorder.h"
#include "platform/ServerCanvas.h"

#include <QEvent>
#include <QPainter>
#include <QTransform>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <utility>

namespace quillane {

namespace {

QRegion devicePixelsOf(const QRegion& region, double pixelRatio) {
    QRegion pixels;
    // Rounds outwards so that no partly covered pixel is missed: at a ratio of 1.5, x 3 with width
    // 5 spans 4.5 to 12 and becomes 4 to 12.
    for (const QRect& rect : region)
        pixels += QRectF(QPointF(rect.topLeft()) * pixelRatio, QSizeF(rect.size()) * pixelRatio)
                      .toAlignedRect();
    return pixels;
}

QSize devicePixelsOf(QSize size, double pixelRatio) {
    return {int(std::ceil(size.width() * pixelRatio)), int(std::ceil(size.height() * pixelRatio))};
}

} // namespace

ServerFrames::ServerFrames(QWidget& view) : view_(view) {}

ServerFrames::~ServerFrames() = default;

ServerCanvas* ServerFrames::canvasFor(QWidget& window, double pixelRatio) {
    const QSize pixels = devicePixelsOf(window.size(), pixelRatio);
    const quint32 id = quint32(window.winId());
    // A canvas fits one native window at one size in device pixels; a resize, a new ratio or a
    // recreated window ends it.
    if (canvas_ && (canvas_->window() != id || canvas_->size() != pixels))
        canvas_.reset();
    if (!canvas_ && !unavailable_) {
        canvas_ = ServerCanvas::forWindow(id, pixels);
        // A server that cannot is asked once.
        unavailable_ = !canvas_;
        // Two filters, because the expose goes to the QWindow and the update request to the
        // widget. They are set again with each new canvas, as the window handle may be a new one;
        // Qt keeps a filter object once per watched object.
        if (canvas_ && window.windowHandle()) {
            window.windowHandle()->installEventFilter(this);
            window.installEventFilter(this);
        }
    }
    return canvas_.get();
}

// False means that nothing was put on the canvas and stale_ is unchanged; a region wholly outside
// the window counts as done. All pictures are collected before the canvas is asked for, so a
// refusal halfway leaves the screen as it was.
bool ServerFrames::present(const QRegion& region, const Rider& rider) {
    QWidget* window = view_.window();
    if (!window || !window->isVisible() || unavailable_)
        return false;
    // From here on the region is in the window's coordinates, in which stale_ is kept as well.
    const QRegion drawn = region.translated(view_.mapTo(window, QPoint(0, 0))) & window->rect();
    if (drawn.isEmpty())
        return true;
    const double pixelRatio = window->devicePixelRatioF();
    // The rider is left out where it stands and laid from its own pictures where the frame
    // draws it: carried along, or where it stands.
    const bool riding = rider.widget && rider.widget->isVisible();
    std::optional<QList<PictureRecorder::Placed>> frame =
        picturesOfFrame(*window, drawn, riding ? rider.widget : nullptr, pixelRatio);
    if (!frame)
        return false;
    const QPoint riderAt = view_.mapTo(window, rider.at);
    // A rider that the region does not touch needs no pictures, and so cannot make the frame fail.
    if (riding && drawn.intersects(QRect(riderAt, rider.widget->size()))) {
        const std::optional<QList<PictureRecorder::Placed>>& along =
            riderPictures(*rider.widget, *window, pixelRatio);
        if (!along)
            return false;
        const QPointF at = QPointF(riderAt) * pixelRatio;
        // Copied one by one, since the kept list has its corner at the origin and serves later
        // frames too. The shift comes after each picture's own transform and is in device pixels:
        // a rider at (40, 10) with a ratio of 2 moves by (80, 20). Appended last, it lies over the
        // rest.
        for (PictureRecorder::Placed placed : *along) {
            placed.transform *= QTransform::fromTranslate(at.x(), at.y());
            frame->append(std::move(placed));
        }
    }
    ServerCanvas* canvas = canvasFor(*window, pixelRatio);
    if (!canvas)
        return false;
    canvas->draw(devicePixelsOf(drawn, pixelRatio), *frame);
    stale_ += drawn;
    return true;
}

// The pictures of the window's `drawn` region (the window's coordinates), `leftOut` and the
// widgets inside it left out.
std::optional<QList<PictureRecorder::Placed>> ServerFrames::picturesOfFrame(QWidget& window,
                                                                            const QRegion& drawn,
                                                                            const QWidget* leftOut,
                                                                            double pixelRatio) {
    // The short way: when the chain can paint the frame alone, Qt's rendering is passed over.
    if (const QList<QWidget*> chain = paintingChain(window, drawn, leftOut); !chain.isEmpty()) {
        PictureRecorder& recorder = frameRecorder(window, pixelRatio);
        QPainter& painter = frameRecording_->painter;
        for (QWidget* widget : chain) {
            const QPoint at = widget->mapTo(&window, QPoint(0, 0));
            // Each widget paints in its own coordinates: for one at (10, 20), a region at (15, 25)
            // becomes (5, 5). Restoring the painter keeps one widget's shift and settings from the
            // next.
            painter.save();
            painter.translate(at);
            dynamic_cast<FramePainting*>(widget)->paintFrame(painter, drawn.translated(-at) &
                                                                          widget->rect());
            painter.restore();
        }
        // An incomplete recording fails the frame; the slower way below is not tried after it.
        return recorder.complete() ? std::optional(recorder.takePlaced()) : std::nullopt;
    }
    PictureRecorder recorder(window.size(), pixelRatio, window.logicalDpiX());
    // render() lays the region's corner at the offset given: at its own place, here.
    snapshots_.setRecording(true);
    // With DrawChildren alone, Qt adds no background that the widgets do not paint themselves.
    window.render(&recorder, drawn.boundingRect().topLeft(), drawn, QWidget::DrawChildren);
    snapshots_.setRecording(false);
    return picturesOf(recorder, window, QPoint(0, 0), leftOut, pixelRatio);
}

ServerFrames::FrameRecording::FrameRecording(QSize size, double pixelRatio, int dotsPerInch)
    : recorder(size, pixelRatio, dotsPerInch), painter(&recorder) {}

PictureRecorder& ServerFrames::frameRecorder(const QWidget& window, double pixelRatio) {
    const int dotsPerInch = window.logicalDpiX();
    PictureRecorder* recorder = frameRecording_ ? &frameRecording_->recorder : nullptr;
    if (!recorder || recorder->size() != window.size() || recorder->pixelRatio() != pixelRatio ||
        recorder->dotsPerInch() != dotsPerInch) {
        // The old painter must end before its recorder goes, so the pair is dropped and made anew
        // together.
        frameRecording_.reset();
        frameRecording_ = std::make_unique<FrameRecording>(window.size(), pixelRatio, dotsPerInch);
    }
    // The painter stays open on the recorder from frame to frame; restarting stands in for setting
    // both up again.
    frameRecording_->recorder.restart();
    return frameRecording_->recorder;
}

// The widgets from the window down to the view, when each paints a frame itself and nothing
// else of the window (but `leftOut`) shows in `drawn`: the frame needs no widget painting.
// Empty otherwise.
QList<QWidget*> ServerFrames::paintingChain(QWidget& window, const QRegion& drawn,
                                            const QWidget* leftOut) const {
    QList<QWidget*> chain;
    for (QWidget* widget = &view_; widget; widget = widget->parentWidget()) {
        if (!dynamic_cast<FramePainting*>(widget))
            return {};
        // Prepending puts the window first and the view last, so parents paint before the children
        // that cover them.
        chain.prepend(widget);
        if (widget == &window)
            break;
    }
    for (qsizetype i = 0; i < chain.size(); ++i) {
        // value() gives null past the end, so for the view itself no child is taken as the next
        // link and each visible one is checked.
        const QWidget* next = chain.value(i + 1);
        for (QObject* object : chain[i]->children()) {
            const auto* child = qobject_cast<QWidget*>(object);
            if (!child || child == next || child == leftOut || child->isWindow() ||
                !child->isVisible())
                continue;
            // Compares whole rectangles, so a child that paints nothing in the region still rules
            // the chain out.
            if (drawn.intersects(QRect(child->mapTo(&window, QPoint(0, 0)), child->size())))
                return {};
        }
    }
    return chain;
}

bool ServerFrames::present(const QRegion& region) {
    return present(region, Rider());
}

// What the rider and the widgets inside it paint, with its corner at the origin: painted once
// and kept until Qt next paints the window, which it does whenever anything there changes.
const std::optional<QList<PictureRecorder::Placed>>&
ServerFrames::riderPictures(QWidget& rider, QWidget& window, double pixelRatio) {
    // A failed recording is kept too: while the rider cannot be recorded, each frame learns so
    // from here without rendering it again.
    if (carried_ && carried_->widget == &rider && carried_->pixelRatio == pixelRatio)
        return carried_->pictures;
    PictureRecorder recorder(window.size(), pixelRatio, window.logicalDpiX());
    snapshots_.setRecording(true);
    // An empty source region means the whole widget to Qt.
    rider.render(&recorder, QPoint(0, 0), QRegion(), QWidget::DrawChildren);
    snapshots_.setRecording(false);
    carried_ =
        Carried{&rider, pixelRatio, picturesOf(recorder, rider, QPoint(0, 0), nullptr, pixelRatio)};
    return carried_->pictures;
}

// Turns a recording into the final list. A widget that painted something the recorder refused is
// shown by one snapshot instead, and its recorded pictures are dropped. If A, B and C were
// recorded and B's widget was refused at index 2, the result is A, the snapshot, then C.
std::optional<QList<PictureRecorder::Placed>>
ServerFrames::picturesOf(const PictureRecorder& recorder, QWidget& root, QPoint rootAt,
                         const QWidget* leftOut, double pixelRatio) {
    // A complete recording can be used as it is only when there is nothing to leave out.
    if (recorder.complete() && !leftOut)
        return recorder.placed();
    const auto inside = [](const QPaintDevice* painted, const QWidget* outer) {
        const auto* widget = dynamic_cast<const QWidget*>(painted);
        // A null `outer` holds nothing, so without a widget to leave out every picture passes.
        return outer && widget && (widget == outer || outer->isAncestorOf(widget));
    };
    QHash<const QPaintDevice*, qsizetype> refused;
    for (const PictureRecorder::Refusal& refusal : recorder.refusals()) {
        if (inside(refusal.painted, leftOut))
            continue;
        auto* widget = dynamic_cast<QWidget*>(const_cast<QPaintDevice*>(refusal.painted));
        // A snapshot can stand in only for a widget inside the root that is neither the view nor
        // its window; any other refusal gives up the frame.
        if (!widget || widget == &view_ || widget == view_.window() || !inside(widget, &root))
            return std::nullopt;
        refused.insert(widget, refusal.firstAt);
    }
    QList<PictureRecorder::Placed> frame;
    const QList<PictureRecorder::Placed>& placed = recorder.placed();
    // Runs one step past the last picture, so that a refusal after all of them still gets its
    // snapshot.
    for (qsizetype at = 0; at <= placed.size(); ++at) {
        for (auto it = refused.cbegin(); it != refused.cend(); ++it) {
            if (it.value() != at)
                continue;
            auto* widget = dynamic_cast<QWidget*>(const_cast<QPaintDevice*>(it.key()));
            // The corner is worked out in the root's coordinates and then scaled, because the
            // pictures are placed in device pixels.
            const QPointF corner =
                QPointF(widget->mapTo(&root, QPoint(0, 0)) + rootAt) * pixelRatio;
            const QImage& picture = snapshots_.of(*widget, pixelRatio);
            frame.append({picture, picture.rect(),
                          QTransform::fromTranslate(corner.x(), corner.y()), 1.0, false, false,
                          widget});
        }
        if (at < placed.size() && !refused.contains(placed[at].painted) &&
            !inside(placed[at].painted, leftOut))
            frame.append(placed[at]);
    }
    return frame;
}

void ServerFrames::letGo() {
    carried_.reset();
    // The canvas object stays, so the next frame need not set one up; settle() differs in dropping
    // just the pictures not in use.
    if (canvas_)
        canvas_->forgetAll();
}

void ServerFrames::settle() {
    carried_.reset();
    if (canvas_)
        canvas_->forgetUnused();
    // A window shown again is painted anew by Qt all over.
    const QWidget* window = view_.window();
    if (!window || !window->isVisible())
        stale_ = QRegion();
}

// Qt answers an expose from its backing store: what the server drew there is painted into it
// first.
bool ServerFrames::eventFilter(QObject* watched, QEvent* event) {
    QWidget* window = view_.window();
    if (!window)
        return false;
    const bool expose = event->type() == QEvent::Expose && watched == window->windowHandle();
    const bool update = event->type() == QEvent::UpdateRequest && watched == window;
    if (expose || update) {
        // Qt is about to paint, which may change how the rider looks, so its kept pictures are
        // given up before beforeQtPaints is called.
        carried_.reset();
        callIfSet(beforeQtPaints);
    }
    // Emptied as it is handed over, so a later expose repaints just what the server has drawn
    // since. An update request leaves stale_ alone, as it need not cover that region.
    if (expose && !stale_.isEmpty())
        window->update(std::exchange(stale_, QRegion()));
    // The event is only watched: Qt still has to handle it and do its own painting.
    return false;
}

} // namespace quillane
