#pragma once

#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QMouseEvent;
class QScreen;

namespace quillane {

// The floating window of the zoom preview. Unmanaged by the window manager, like the line's
// panel, so it stacks above the line on every desktop and takes no focus, until it is pinned:
// then it takes the keyboard itself, moves by its body and resizes by its edges, and cannot
// be dragged off the screen. A short press that is not on a control reports itself through
// onPress. Geometry is reckoned upwards (UpwardCoordinates): frames from their lower left
// corner, window points from the window's lower left corner.
class ZoomWindow : public QWidget {
    Q_OBJECT
public:
    enum class Edge { left, right, top, bottom, topLeft, topRight, bottomLeft, bottomRight };

    static constexpr qreal band = 8;
    static constexpr qreal minWidth = 280;
    static constexpr qreal minHeight = 180;
    static constexpr qreal pressTravel = 3;

    struct CursorChoice {
        QString note;
        Qt::CursorShape cursor = Qt::ArrowCursor;
    };

    explicit ZoomWindow(QWidget* content);
    ~ZoomWindow() override;

    // Called on a later turn after a press of under 3 pt that was no move, resize or control.
    std::function<void()> onPress;
    // The views that count as controls (the pin button and the opacity slider).
    QList<QWidget*> controls;

    QWidget* content() const { return content_; }
    bool isPinned() const { return pinned_; }
    bool keyable() const { return keyable_; }
    void setPinned(bool pinned);

    // One mouse event in Qt's window coordinates, as the window's dispatch sees it first;
    // true when a move, a resize or its end took it.
    bool sendEvent(QMouseEvent* event);

    // Window points, upwards.
    bool isOnControl(QPointF point) const;
    std::optional<Edge> edge(QPointF point) const;
    CursorChoice applyCursor(QPointF point);
    // The widget the content's hit test finds at the point; the content itself on its own
    // ground, none outside it.
    QWidget* hitView(QPointF point) const;

    static Qt::CursorShape cursor(Edge edge);
    static QString edgeName(Edge edge);

    // Whether a press on this widget moves a pinned window (the paper and pictures do,
    // selectable text does not). applyCursor and the renderer both read it.
    static bool movesWindow(const QWidget* widget);
    static void setMovesWindow(QWidget* widget, bool moves);

    // The pure rules, upwards; `visible` is the visible frame of the window's screen, none
    // without a screen.
    static std::optional<Edge> edgeAt(QPointF point, QSizeF size);
    static QRectF resized(const QRectF& frame, Edge edge, QSizeF delta, std::optional<QRectF> visible);
    static QPointF clamped(QPointF origin, QSizeF size, std::optional<QRectF> visible);
    static std::optional<QPointF> placedOrigin(QPointF anchor, std::optional<QRectF> visible, QSizeF size);

    QRectF resized(const QRectF& frame, Edge edge, QSizeF delta) const;
    QPointF clamped(QPointF origin) const;
    // Hangs the window under the anchor (upwards) on the screen; nothing without one.
    void place(QPointF anchor, QScreen* screen, QSizeF size);

    // The frame upwards, and setting it.
    QRectF upwardFrame() const;
    void setUpwardFrame(const QRectF& frame);
    // The visible frame (available geometry, upwards) of a screen; none without one.
    static std::optional<QRectF> visibleFrame(const QScreen* screen);
    std::optional<QRectF> visibleFrame() const;

    QPointF toWindow(QPointF qtLocal) const;
    QPointF fromWindow(QPointF windowPoint) const;

    std::optional<Edge> resizeEdge() const { return resizeEdge_; }
    std::optional<QPointF> moveFrom() const { return moveFrom_; }

    // Shows the window in front without taking the focus; pinned, it then takes it.
    void present();
    void takeFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool press(QPointF point, QPointF global);
    bool drag(QPointF global);
    bool release(QPointF point);
    QScreen* ownScreen() const;
    void takeBackdrop();

    QWidget* content_;
    bool pinned_ = false;
    bool keyable_ = false;
    std::optional<QPointF> pressedAt_;
    std::optional<QPointF> moveFrom_;
    std::optional<QPointF> moveOrigin_;
    std::optional<Edge> resizeEdge_;
    std::optional<QPointF> resizeFrom_;
    std::optional<QRectF> resizeFrame_;
    // Without a compositor the see-through corners would show black: the screen as it was
    // when the window came up, painted behind it (null with a compositor).
    QPixmap backdrop_;
    QRect backdropArea_;
};

} // namespace quillane
