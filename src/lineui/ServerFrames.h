#pragma once

#include "lineui/WidgetSnapshots.h"
#include "platform/PictureRecorder.h"

#include <QList>
#include <QObject>
#include <QPainter>
#include <QPoint>
#include <QRegion>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace quillane {

class ServerCanvas;

// The frames of a moving line drawn by the X server. While all a frame shows are pictures
// placed, turned or faded (the panel's backdrop, the rope, the cards' kept pictures), the
// frame is painted into a PictureRecorder and the server lays those pictures again, so the
// pixels of a frame never cross to the server and Qt's backing store is neither painted nor
// flushed. A small widget that paints text or lines (the pager's) is laid as a picture of
// itself (WidgetSnapshots); anything else of the kind on the view or its window and the frame
// goes the usual way. Where a frame shows only the window and the widgets down to the view,
// each painting itself with the painter it is given (FramePainting), they paint it without
// Qt's widget painting, which costs more than the frame itself.
//
// What the server drew is not in Qt's backing store. Qt paints over it whenever something
// changes there; only an expose would show the backing store as it is, so an expose first has
// Qt paint again what the server drew since (the `stale` region).
class ServerFrames : public QObject {
public:
    // `view` is what moves; it is drawn with its window and that window's other widgets.
    explicit ServerFrames(QWidget& view);
    ~ServerFrames();

    // A widget inside the view that a frame draws at `at` (the view's coordinates), over the
    // rest, wherever it stands. Moving a widget has Qt paint both its places again, so one that
    // moves with the view (the pager) can wait where it stands while the server draws it along.
    struct Rider {
        QWidget* widget = nullptr;
        QPoint at;
    };

    // Draws `region` (the view's coordinates) on the server; false, drawing nothing, when the
    // frame holds more than pictures or the server cannot.
    bool present(const QRegion& region, const Rider& rider);
    bool present(const QRegion& region);
    // Called just before Qt paints the window (an update, an expose): a rider must then stand
    // where the frames drew it.
    std::function<void()> beforeQtPaints;
    // The motion has ended: the pictures no frame lays any more are let go.
    void settle();
    // The view is put away for a while: every picture the server keeps for it is let go.
    void letGo();

    // What the server drew that Qt's backing store does not hold (the window's coordinates).
    const QRegion& stale() const { return stale_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ServerCanvas* canvasFor(QWidget& window, double pixelRatio);
    std::optional<QList<PictureRecorder::Placed>> picturesOfFrame(QWidget& window,
                                                                  const QRegion& drawn,
                                                                  const QWidget* leftOut,
                                                                  double pixelRatio);
    QList<QWidget*> paintingChain(QWidget& window, const QRegion& drawn,
                                  const QWidget* leftOut) const;
    // The pictures `root` painted, at `rootAt` (the window's coordinates), with each refusing
    // widget's replaced by a snapshot of it and what `leftOut` and the widgets inside it
    // painted left out; none when the view or its window refused.
    std::optional<QList<PictureRecorder::Placed>> picturesOf(const PictureRecorder& recorder,
                                                             QWidget& root, QPoint rootAt,
                                                             const QWidget* leftOut,
                                                             double pixelRatio);

    const std::optional<QList<PictureRecorder::Placed>>&
    riderPictures(QWidget& rider, QWidget& window, double pixelRatio);

    // The recorder a self-painted frame is painted onto and the painter kept active on it:
    // beginning a painter costs more than the frame's few pictures.
    struct FrameRecording {
        FrameRecording(QSize size, double pixelRatio, int dotsPerInch);
        PictureRecorder recorder;
        QPainter painter;
    };
    PictureRecorder& frameRecorder(const QWidget& window, double pixelRatio);

    struct Carried {
        const QWidget* widget = nullptr;
        double pixelRatio = 1;
        std::optional<QList<PictureRecorder::Placed>> pictures;
    };

    QWidget& view_;
    std::unique_ptr<ServerCanvas> canvas_;
    bool unavailable_ = false;
    WidgetSnapshots snapshots_;
    QRegion stale_;
    std::optional<Carried> carried_;
    std::unique_ptr<FrameRecording> frameRecording_;
};

} // namespace quillane
