#include "app/LinePanel.h"

#include "platform/Compositor.h"
#include "platform/DesktopWindows.h"
#include "platform/PaintThreads.h"
#include "platform/RootPixels.h"
#include "platform/ScreenSpace.h"
#include "platform/X11Shape.h"
#include "uikit/ToolTipRest.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace quillane {

namespace {

QPointer<LinePanel>& currentPanel() {
    static QPointer<LinePanel> panel;
    return panel;
}

// Unmanaged by the window manager: on every desktop, above full-screen windows, never in a
// task bar or pager, never given the focus.
constexpr Qt::WindowFlags panelFlags = Qt::Tool | Qt::FramelessWindowHint |
                                       Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint |
                                       Qt::X11BypassWindowManagerHint;

} // namespace

LinePanel::LinePanel(QWidget* content)
    : QWidget(nullptr, panelFlags), content_(content), toolTipRest_(new ToolTipRest(this)) {
    // Without a compositor the panel paints what lay beneath it, so it can be opaque: no
    // clearing to transparent before every frame.
    if (Compositor::isRunning())
        setAttribute(Qt::WA_TranslucentBackground);
    else
        setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QStringLiteral("Quillane"));
    content_->setParent(this);
    content_->setGeometry(rect());
    winId(); // the X window exists from here on, letting clicks through until it takes them
    applyInputShape();
    currentPanel() = this;
}

LinePanel::~LinePanel() = default;

LinePanel* LinePanel::current() { return currentPanel().data(); }

std::optional<qsizetype> LinePanel::indexHolding(const QPoint& point, const QList<QRect>& frames) {
    for (qsizetype i = 0; i < frames.size(); ++i)
        if (frames[i].contains(point))
            return i;
    return std::nullopt;
}

QScreen* LinePanel::screenUnderPointer() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    QList<QRect> frames;
    frames.reserve(screens.size());
    for (QScreen* screen : screens)
        frames.append(screen->geometry());
    if (const auto index = indexHolding(QCursor::pos(), frames))
        return screens[*index];
    if (QScreen* primary = QGuiApplication::primaryScreen())
        return primary;
    return screens.isEmpty() ? nullptr : screens.first();
}

QRect LinePanel::frameFor(const QRect& available, int depth) {
    return QRect(available.left(), available.top(), available.width(), depth);
}

void LinePanel::place(QScreen* screen) {
    if (!screen)
        return;
    placedScreen_ = screen;
    const QRect target = frameFor(screen->availableGeometry(), depthProvider());
    if (geometry() == target)
        return;
    setGeometry(target);
    update();
}

void LinePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    content_->setGeometry(rect());
}

void LinePanel::orderFront() {
    if (!isVisible()) {
        takeBackdrop();
        show();
        // Showing posts each widget an update for later, which would arrive after the first
        // paint and have Qt paint the whole panel a second time; taken now, before the window
        // is exposed, they add nothing to that first paint.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    }
    raise();
    stayBeneathOthers();
}

void LinePanel::keepBeneath(std::function<QWindow*()> window) { windowsAbove_.append(std::move(window)); }

QList<QWindow*> LinePanel::windowsAbove() const {
    QList<QWindow*> windows;
    for (const auto& window : windowsAbove_)
        if (QWindow* shown = window())
            windows.append(shown);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowType() == Qt::Popup && top->isVisible() && top->windowHandle())
            windows.append(top->windowHandle());
    return windows;
}

void LinePanel::stayBeneathOthers() {
    if (isVisible())
        DesktopWindows::stackBelow(windowHandle(), windowsAbove());
}

void LinePanel::takeBackdrop() {
    backdrop_ = QImage();
    QScreen* screen = placedScreen_ ? placedScreen_.data() : this->screen();
    // An opaque panel (made while no compositor ran) needs the picture even if one runs now.
    if (!screen || (testAttribute(Qt::WA_TranslucentBackground) && Compositor::isRunning()))
        return;
    // Deep enough for either deck, so a deck switch while the line is down stays covered.
    const QRect area(geometry().topLeft(), QSize(width(), std::max(height(), notesDepth)));
    const QRect pixels = ScreenSpace::qtToNative(QRectF(area), screen).toAlignedRect();
    // Kept on the server too: frames of the moving line are laid there (ServerFrames).
    if (std::optional<QImage> shared = RootPixels::read(pixels, /*alsoOnServer=*/true)) {
        backdrop_ = std::move(*shared);
        backdrop_.setDevicePixelRatio(double(pixels.width()) / area.width());
        return;
    }
    const QPoint origin = area.topLeft() - screen->geometry().topLeft();
    backdrop_ = screen->grabWindow(0, origin.x(), origin.y(), area.width(), area.height()).toImage();
}

void LinePanel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    paintFrame(painter, event->region());
}

void LinePanel::paintFrame(QPainter& painter, const QRegion& region) {
    if (backdrop_.isNull()) {
        // Nothing could be read beneath an opaque panel: black, as a see-through window
        // shows without a compositor.
        if (testAttribute(Qt::WA_OpaquePaintEvent))
            painter.fillRect(region.boundingRect(), Qt::black);
        return;
    }
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Placed, not fitted into a rectangle: the painter's fitting path resamples, on helper
    // threads, even a picture drawn at its own size.
    const double ratio = backdrop_.devicePixelRatio();
    for (const QRect& rect : region)
        PaintThreads::placeInBands(painter, rect.topLeft(), backdrop_,
                                   QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio).toAlignedRect());
    painter.restore();
}

void LinePanel::orderOut() {
    hide();
    backdrop_ = QImage();
}

void LinePanel::setIgnoresMouseEvents(bool ignores) {
    if (ignores == ignoresMouse_)
        return;
    ignoresMouse_ = ignores;
    applyInputShape();
    if (!ignores)
        hearRestingPointer();
}

// The panel takes the pointer again a tick after it came onto something of the line; its
// motions until then went to the window beneath. Qt hears the pointer enter but no motion, so
// neither the hover nor a tooltip's rest would start until the hand moved again.
void LinePanel::hearRestingPointer() {
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    const QPointF global = QCursor::pos();
    const QPoint local = mapFromGlobal(global.toPoint());
    if (!isVisible() || !rect().contains(local))
        return;
    QWidget* target = childAt(local);
    if (!target)
        target = this;
    QMouseEvent motion(QEvent::MouseMove, target->mapFromGlobal(global), global, Qt::NoButton, Qt::NoButton,
                       QGuiApplication::keyboardModifiers());
    QApplication::sendEvent(target, &motion);
    toolTipRest_->pointerCameIn();
}

void LinePanel::setInputRegion(const QRegion& region) {
    if (inputRegion_ == region)
        return;
    inputRegion_ = region;
    if (!ignoresMouse_)
        applyInputShape();
}

void LinePanel::applyInputShape() {
    const quintptr window = internalWinId();
    if (ignoresMouse_)
        X11Shape::setInputRegion(window, QRegion());
    else if (inputRegion_)
        X11Shape::setInputRegion(window, *inputRegion_);
    else
        X11Shape::clearInputRegion(window);
}

} // namespace quillane
