#include "app/LinePanel.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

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

LinePanel::LinePanel(QWidget* content) : QWidget(nullptr, panelFlags), content_(content) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QStringLiteral("Quillane"));
    content_->setParent(this);
    content_->setGeometry(rect());
    winId(); // the X window exists from here on, with no input shape until it takes clicks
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
    // X keeps an input shape at the size it was made; a deeper panel needs it made again.
    if (!ignoresMouse_)
        applyInputShape();
}

void LinePanel::orderFront() {
    if (!isVisible()) {
        show();
        applyInputShape();
    }
    raise();
}

void LinePanel::orderOut() { hide(); }

void LinePanel::setIgnoresMouseEvents(bool ignores) {
    if (ignores == ignoresMouse_)
        return;
    ignoresMouse_ = ignores;
    applyInputShape();
}

// Qt's transparent-for-input flag sets the window's X input shape (empty, or the whole
// window) without remaking the window; the widget is told the same flags so that it never
// remakes the window with other ones.
void LinePanel::applyInputShape() {
    QWindow* window = windowHandle();
    if (!window)
        return;
    Qt::WindowFlags flags = panelFlags;
    if (ignoresMouse_) {
        flags |= Qt::WindowTransparentForInput;
    } else if (window->flags().testFlag(Qt::WindowTransparentForInput) == false) {
        // Through an empty shape first, so the full shape is taken at the current size.
        window->setFlags(flags | Qt::WindowTransparentForInput);
    }
    overrideWindowFlags(flags);
    window->setFlags(flags);
}

} // namespace quillane
