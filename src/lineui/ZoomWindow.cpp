/*
 * Runs the preview's window: its gestures, cursors, geometry and backdrop. Mouse events are caught
 * at the native window, ahead of the widgets, and go through sendEvent() to press(), drag() or
 * release(); the optional members record which gesture is under way and where it began. Points and
 * frames are turned upwards on the way in and back to Qt's coordinates when the geometry is set.
 * The static geometry rules work on plain values, and the member overloads feed them the window's
 * own frame and screen. present() has to take the backdrop before the window shows.
 */
#include "lineui/ZoomWindow.h"

#include "core/CallIfSet.h"
#include "lineui/UpwardCoordinates.h"
#include "platform/Compositor.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cmath>

namespace quillane {

namespace {

// Above the line on every desktop, never in a task bar, unmanaged so that no window manager
// moves, decorates or focuses it.
constexpr Qt::WindowFlags zoomFlags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                      Qt::X11BypassWindowManagerHint;

// A dynamic property, so any widget can be marked without a subclass.
const char* const movesWindowProperty = "quillaneMovesWindow";

// A corner belongs to two of these four tests: topLeft is both left and top. That lets resized()
// treat width and height separately.
bool isLeft(ZoomWindow::Edge e) {
    using E = ZoomWindow::Edge;
    return e == E::left || e == E::topLeft || e == E::bottomLeft;
}
bool isRight(ZoomWindow::Edge e) {
    using E = ZoomWindow::Edge;
    return e == E::right || e == E::topRight || e == E::bottomRight;
}
bool isTop(ZoomWindow::Edge e) {
    using E = ZoomWindow::Edge;
    return e == E::top || e == E::topLeft || e == E::topRight;
}
bool isBottom(ZoomWindow::Edge e) {
    using E = ZoomWindow::Edge;
    return e == E::bottom || e == E::bottomLeft || e == E::bottomRight;
}

QRect integral(const QRectF& rect) {
    // Position and size are rounded apart, so moving by fractions of a pixel cannot make a window
    // of whole size grow or shrink by one.
    return QRect(int(std::lround(rect.x())), int(std::lround(rect.y())), int(std::lround(rect.width())),
                 int(std::lround(rect.height())));
}

} // namespace

ZoomWindow::ZoomWindow(QWidget* content) : QWidget(nullptr, zoomFlags), content_(content) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setWindowTitle(QStringLiteral("Quillane"));
    // Parenting hands the content over to the window, which deletes it with itself.
    content_->setParent(this);
    content_->setGeometry(rect());
    setMouseTracking(true);
}

ZoomWindow::~ZoomWindow() = default;

void ZoomWindow::setPinned(bool pinned) {
    if (pinned == pinned_)
        return;
    pinned_ = pinned;
    keyable_ = pinned;
    // The minimum holds only while pinned, so an unpinned preview may be smaller. Pinning one that
    // is smaller makes Qt enlarge it to 280x180 at once.
    setMinimumSize(pinned ? QSize(int(minWidth), int(minHeight)) : QSize(0, 0));
}

// --- The event hook ---

bool ZoomWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only the native window's events count. Their positions are relative to the whole window, and
    // returning true keeps them from reaching any widget.
    if (watched != windowHandle())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return sendEvent(static_cast<QMouseEvent*>(event));
    default:
        return false;
    }
}

bool ZoomWindow::sendEvent(QMouseEvent* event) {
    const QPointF point = toWindow(event->position());
    const QPointF global = UpwardCoordinates::fromQt(event->globalPosition());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return event->button() == Qt::LeftButton && press(point, global);
    case QEvent::MouseMove:
        // A move event has no button() of its own; the held ones are in buttons().
        return (event->buttons() & Qt::LeftButton) && drag(global);
    case QEvent::MouseButtonRelease:
        return event->button() == Qt::LeftButton && release(point);
    default:
        return false;
    }
}

bool ZoomWindow::press(QPointF point, QPointF global) {
    // Controls are asked first, then edges, then the body. The false lets the control receive its
    // press, and the cleared pressedAt_ keeps its release from reporting onPress.
    if (isOnControl(point)) {
        pressedAt_.reset();
        return false;
    }
    if (const std::optional<Edge> pressed = edge(point)) {
        pressedAt_.reset();
        resizeEdge_ = pressed;
        resizeFrom_ = global;
        // The frame and pointer at the press are kept, and each drag step is reckoned from them.
        // Limits and rounding met on the way therefore do not add up, and the edge meets the
        // pointer again when it comes back.
        resizeFrame_ = upwardFrame();
        return true;
    }
    if (pinned_ && movesWindow(hitView(point))) {
        pressedAt_.reset();
        moveFrom_ = global;
        moveOrigin_ = upwardFrame().topLeft();
        if (QWidget* hit = hitView(point))
            hit->setCursor(Qt::ClosedHandCursor);
        return true;
    }
    // Remembered but not taken: the widget below still gets the press, for instance to select
    // text, and release() measures the travel.
    pressedAt_ = point;
    return false;
}

bool ZoomWindow::drag(QPointF global) {
    if (resizeEdge_ && resizeFrom_ && resizeFrame_) {
        const QSizeF delta(global.x() - resizeFrom_->x(), global.y() - resizeFrom_->y());
        setUpwardFrame(resized(*resizeFrame_, *resizeEdge_, delta));
        return true;
    }
    if (moveFrom_ && moveOrigin_) {
        const QPointF origin(moveOrigin_->x() + global.x() - moveFrom_->x(),
                             moveOrigin_->y() + global.y() - moveFrom_->y());
        const QPointF kept = clamped(origin);
        // The size is read from the present frame, so a move changes the origin alone.
        setUpwardFrame(QRectF(kept, upwardFrame().size()));
        return true;
    }
    return false;
}

bool ZoomWindow::release(QPointF point) {
    if (resizeEdge_) {
        resizeEdge_.reset();
        resizeFrom_.reset();
        resizeFrame_.reset();
        // The gesture is over, so the cursor is chosen again for where the pointer now is; after a
        // move this replaces the closed hand.
        applyCursor(point);
        return true;
    }
    if (moveFrom_) {
        moveFrom_.reset();
        moveOrigin_.reset();
        applyCursor(point);
        return true;
    }
    // Emptied whatever the outcome, so one press can report at most once.
    const std::optional<QPointF> pressed = std::exchange(pressedAt_, std::nullopt);
    // Travel is the straight distance: 2 across and 2 up is 2.83 and counts as a press, 3 across
    // does not. The call waits for the next event loop turn, after this event is done with, and is
    // dropped if the window is destroyed first.
    if (pressed && std::hypot(point.x() - pressed->x(), point.y() - pressed->y()) < pressTravel)
        QTimer::singleShot(0, this, [this] {
            callIfSet(onPress);
        });
    return false;
}

// --- Hit tests and cursors ---

QWidget* ZoomWindow::hitView(QPointF point) const {
    const QPointF local = fromWindow(point);
    // Qt's hit test wants coordinates from the top left, hence the conversion before it.
    if (!content_->geometry().contains(local.toPoint()))
        return nullptr;
    const QPoint inContent = content_->mapFromParent(local.toPoint());
    QWidget* child = content_->childAt(inContent);
    return child ? child : content_;
}

bool ZoomWindow::isOnControl(QPointF point) const {
    const QWidget* hit = hitView(point);
    if (!hit)
        return false;
    for (const QWidget* control : controls)
        if (control && (hit == control || control->isAncestorOf(hit)))
            return true;
    return false;
}

std::optional<ZoomWindow::Edge> ZoomWindow::edge(QPointF point) const {
    if (!pinned_)
        return std::nullopt;
    // The content fills the window, so its size stands for the window's.
    return edgeAt(point, QSizeF(content_->size()));
}

std::optional<ZoomWindow::Edge> ZoomWindow::edgeAt(QPointF p, QSizeF size) {
    const bool left = p.x() < band;
    const bool right = p.x() > size.width() - band;
    // y grows upwards, so small values are at the bottom.
    const bool bottom = p.y() < band;
    const bool top = p.y() > size.height() - band;
    // Corners go before sides, since a corner point passes both side tests. In 640x440, 5,436 is
    // top left and 5,200 is left.
    if (left && top)
        return Edge::topLeft;
    if (left && bottom)
        return Edge::bottomLeft;
    if (right && top)
        return Edge::topRight;
    if (right && bottom)
        return Edge::bottomRight;
    if (left)
        return Edge::left;
    if (right)
        return Edge::right;
    if (top)
        return Edge::top;
    if (bottom)
        return Edge::bottom;
    return std::nullopt;
}

Qt::CursorShape ZoomWindow::cursor(Edge edge) {
    switch (edge) {
    case Edge::left:
    case Edge::right: return Qt::SizeHorCursor;
    case Edge::top:
    case Edge::bottom: return Qt::SizeVerCursor;
    case Edge::topLeft:
    // Qt's FDiag shape runs from top left to bottom right, BDiag the other way.
    case Edge::bottomRight: return Qt::SizeFDiagCursor;
    case Edge::topRight:
    case Edge::bottomLeft: return Qt::SizeBDiagCursor;
    }
    return Qt::ArrowCursor;
}

QString ZoomWindow::edgeName(Edge edge) {
    switch (edge) {
    case Edge::left: return QStringLiteral("left");
    case Edge::right: return QStringLiteral("right");
    case Edge::top: return QStringLiteral("top");
    case Edge::bottom: return QStringLiteral("bottom");
    case Edge::topLeft: return QStringLiteral("top left");
    case Edge::topRight: return QStringLiteral("top right");
    case Edge::bottomLeft: return QStringLiteral("bottom left");
    case Edge::bottomRight: return QStringLiteral("bottom right");
    }
    return {};
}

bool ZoomWindow::movesWindow(const QWidget* widget) {
    // An unset property reads as false. Only the widget itself is asked, not its parents, so a
    // child lying on marked paper needs its own mark.
    return widget && widget->property(movesWindowProperty).toBool();
}

void ZoomWindow::setMovesWindow(QWidget* widget, bool moves) {
    widget->setProperty(movesWindowProperty, moves);
}

ZoomWindow::CursorChoice ZoomWindow::applyCursor(QPointF point) {
    CursorChoice choice;
    // The order matches press(), so the cursor promises what a press there would do. A new case
    // has to go into both.
    if (!pinned_)
        choice = {QStringLiteral("arrow (a glance)"), Qt::ArrowCursor};
    else if (isOnControl(point))
        choice = {QStringLiteral("control"), Qt::ArrowCursor};
    else if (const std::optional<Edge> under = edge(point))
        choice = {QStringLiteral("edge ") + edgeName(*under), cursor(*under)};
    else if (movesWindow(hitView(point)))
        choice = {QStringLiteral("open hand"), Qt::OpenHandCursor};
    else
        choice = {QStringLiteral("I-beam"), Qt::IBeamCursor};
    // The widget under the pointer decides what the desktop shows, so the shape goes there.
    if (QWidget* hit = hitView(point))
        hit->setCursor(choice.cursor);
    return choice;
}

// --- Geometry ---

QRectF ZoomWindow::resized(const QRectF& f, Edge edge, QSizeF d, std::optional<QRectF> visible) {
    qreal x = f.x(), width = f.width();
    if (isLeft(edge)) {
        // The opposite side stays put. With x 100 and width 640, pulling the left edge 50 outwards
        // gives width 690 and x 50; pushing it 500 inwards stops at width 280 with x 460, and the
        // right side is at 740 both times.
        width = std::max(f.width() - d.width(), minWidth);
        x = f.x() + f.width() - width;
    } else if (isRight(edge)) {
        width = std::max(f.width() + d.width(), minWidth);
    }
    qreal y = f.y(), height = f.height();
    if (isTop(edge)) {
        height = std::max(f.height() + d.height(), minHeight);
    } else if (isBottom(edge)) {
        // Dragging down makes the delta negative, which adds height; y is then recomputed so that
        // the top stays where it was.
        height = std::max(f.height() - d.height(), minHeight);
        y = f.y() + f.height() - height;
    }
    if (!visible)
        return f;
    // What passes the right border is cut from the width: x 1500 and width 500 on a screen ending
    // at 1920 leave 420.
    const qreal rightExcess = x + width - (visible->x() + visible->width());
    if (rightExcess > 0)
        width -= rightExcess;
    const qreal topExcess = y + height - (visible->y() + visible->height());
    if (topExcess > 0)
        height -= topExcess;
    return QRectF(x, y, width, height);
}

QPointF ZoomWindow::clamped(QPointF o, QSizeF size, std::optional<QRectF> v) {
    if (!v)
        return o;
    // The top right corner, where ZoomPane puts the pin, is what is kept on the screen: at least
    // 60 in from the left and 44 up from the bottom, and 8 short of the right and top. On a screen
    // from 0 to 1920, a window 640 wide asked to x 1500 stops at 1272, and one asked to -700 stops
    // at -580.
    const qreal right = std::min(std::max(o.x() + size.width(), v->x() + 60), v->x() + v->width() - 8);
    const qreal top = std::min(std::max(o.y() + size.height(), v->y() + 44), v->y() + v->height() - 8);
    return QPointF(right - size.width(), top - size.height());
}

std::optional<QPointF> ZoomWindow::placedOrigin(QPointF a, std::optional<QRectF> v, QSizeF c) {
    if (!v)
        return std::nullopt;
    qreal x = a.x() - c.width() / 2;
    if (x <= v->x() + 12)
        x = v->x() + 12;
    // The top edge goes 16 below the anchor. If that leaves less than 12 at the bottom, the window
    // goes 22 above the anchor instead. For 640x440 on 1920x1080, anchor 960,900 gives 640,444,
    // while anchor 100,300 gives 12,322.
    qreal y = a.y() - c.height() - 16;
    if (y < v->y() + 12)
        y = a.y() + 22;
    // Applied last, so the right and top margins win over the left and bottom ones when the window
    // is too large for both.
    x = std::min(x, v->x() + v->width() - c.width() - 12);
    y = std::min(y, v->y() + v->height() - c.height() - 12);
    return QPointF(x, y);
}

QRectF ZoomWindow::resized(const QRectF& frame, Edge edge, QSizeF delta) const {
    return resized(frame, edge, delta, visibleFrame());
}

QPointF ZoomWindow::clamped(QPointF origin) const {
    return clamped(origin, upwardFrame().size(), visibleFrame());
}

void ZoomWindow::place(QPointF anchor, QScreen* screen, QSizeF size) {
    // The margins come from the screen passed in, not from the one the window is on at the moment.
    // Without a screen the window stays where it is.
    if (const std::optional<QPointF> origin = placedOrigin(anchor, visibleFrame(screen), size)) {
        setUpwardFrame(QRectF(*origin, size));
        update();
    }
}

QScreen* ZoomWindow::ownScreen() const {
    if (QScreen* own = screen())
        return own;
    return QGuiApplication::primaryScreen();
}

std::optional<QRectF> ZoomWindow::visibleFrame(const QScreen* screen) {
    if (!screen)
        return std::nullopt;
    // The available geometry leaves out the room reserved for task bars and panels.
    return UpwardCoordinates::fromQt(QRectF(screen->availableGeometry()));
}

std::optional<QRectF> ZoomWindow::visibleFrame() const { return visibleFrame(ownScreen()); }

QRectF ZoomWindow::upwardFrame() const { return UpwardCoordinates::fromQt(QRectF(geometry())); }

void ZoomWindow::setUpwardFrame(const QRectF& frame) {
    const QRect target = integral(UpwardCoordinates::toQt(frame));
    // Steps that round to the same whole pixels do not touch the window.
    if (target != geometry())
        setGeometry(target);
}

QPointF ZoomWindow::toWindow(QPointF qtLocal) const {
    return UpwardCoordinates::inWindowFromQt(qtLocal, height());
}

QPointF ZoomWindow::fromWindow(QPointF windowPoint) const {
    return UpwardCoordinates::inWindowToQt(windowPoint, height());
}

// --- Showing ---

void ZoomWindow::present() {
    if (!isVisible()) {
        // Taken before show(), or the picture of the screen would contain this window.
        takeBackdrop();
        show();
        // The native window is there only once the widget has been shown, so the filter goes in
        // here. Installing it again at a later showing does not double it.
        if (windowHandle())
            windowHandle()->installEventFilter(this);
    }
    raise();
    if (pinned_)
        takeFocus();
}

void ZoomWindow::takeFocus() {
    if (keyable_ && isVisible())
        activateWindow();
}

void ZoomWindow::takeBackdrop() {
    // Dropped first, so that when a compositor runs or there is no screen, paintEvent finds
    // nothing to draw.
    backdrop_ = QPixmap();
    QScreen* screen = ownScreen();
    if (!screen || Compositor::isRunning())
        return;
    // The whole screen, so that moving and resizing a pinned window stays covered.
    backdropArea_ = screen->geometry();
    backdrop_ = screen->grabWindow(0);
}

void ZoomWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    content_->setGeometry(rect());
}

void ZoomWindow::paintEvent(QPaintEvent* event) {
    if (backdrop_.isNull())
        return;
    QPainter painter(this);
    // Source replaces the pixels instead of blending with what the translucent window already
    // holds.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Turns window coordinates into places in the backdrop: a window at 2000,100 on a screen
    // starting at 1920,0 reads from 80,100.
    const QPoint offset = geometry().topLeft() - backdropArea_.topLeft();
    for (const QRect& rect : event->region())
        painter.drawPixmap(rect, backdrop_, rect.translated(offset));
}

void ZoomWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The copy is out of date once the window is hidden, and as large as the screen; present()
    // takes a new one at the next showing.
    backdrop_ = QPixmap();
}

} // namespace quillane
