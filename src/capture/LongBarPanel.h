#pragma once

#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <optional>

namespace quillane {

class CaptureSurface;

// The long capture's Done bar: a window of ours over the toolbar's capsule, above the
// overlay and never focused, that takes the presses on Done and ✕ while the overlay lets
// everything else through. A window nearly clear shows black without a compositor, so it
// paints the capsule itself, from the overlay's own drawing, afresh at each of its redraws.
class LongBarPanel : public QWidget {
    Q_OBJECT
public:
    // Rectangles in Qt's global points.
    LongBarPanel(CaptureSurface* surface, const QRectF& capsule, const QRectF& done,
                 const QRectF& close);

    std::function<void()> onDone;
    std::function<void()> onClose;
    std::function<void(std::optional<QPointF> global)> onPointer;

    QRectF pill() const { return pill_; }
    QRectF closeRect() const { return close_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void notePill(QPointF p);

    QPointer<CaptureSurface> surface_;
    QRectF capsule_; // global, Qt points
    QRectF pill_;    // own coordinates
    QRectF close_;
    bool onPill_ = false;
};

} // namespace quillane
