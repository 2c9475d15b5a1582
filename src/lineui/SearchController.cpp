/*
 * Ties the search panel's life to the model's open flag: every way in or out sets that flag, and
 * openChanged() alone shows or hides the window and tells the line. The window is made at the
 * first opening and kept. The pager's reports of field and panel frame are remembered even before
 * there is a window, so that orderIn() can place it. Work that depends on the window being up is
 * put off to a later turn of the event loop and checks the state again there.
 */
#include "lineui/SearchController.h"

#include "core/Line.h"
#include "lineui/SearchWindow.h"
#include "platform/Compositor.h"
#include "platform/SystemLog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace quillane {

SearchController& SearchController::shared() {
    static SearchController controller;
    return controller;
}

SearchController::SearchController() {
    connect(&model_, &SearchModel::isOpenChanged, this, &SearchController::openChanged);
}

void SearchController::open() {
    if (!isLineRevealed_)
        return;
    placeWindowOverField();
    model_.setIsOpen(true);
}

void SearchController::close() {
    // Closed first, so the window is already hidden when the text empties and its hint is set at
    // once instead of fading.
    model_.setIsOpen(false);
    model_.setText(QString());
}

void SearchController::lineDidShow() {
    isLineRevealed_ = true;
    if (model_.text().isEmpty())
        return;
    // By the next turn the line may have gone up again, hence the second look at isLineRevealed_.
    QTimer::singleShot(0, this, [this] {
        if (isLineRevealed_)
            model_.setIsOpen(true);
    });
}

void SearchController::lineDidHide() {
    isLineRevealed_ = false;
    model_.setIsOpen(false);
}

void SearchController::openChanged(bool open) {
    Line* line = model_.line();
    if (open) {
        if (line)
            line->setIsSearching(true);
        // Numbers the openings, so that a delayed close can tell whether it still concerns the
        // same one.
        ++openedAt_;
        orderIn();
        return;
    }
    if (window_)
        window_->hide();
    if (line)
        line->setIsSearching(false);
}

void SearchController::orderIn() {
    SearchWindow* window = makeWindowIfNeeded();
    if (!window)
        return;
    placeWindowOverField();
    compositing_ = Compositor::isRunning();
    refreshBackdrop();
    window->orderIn();
    // Focus is asked for once the window system has had a turn to show the panel; a close in
    // between makes this do nothing.
    QTimer::singleShot(0, this, [this] {
        if (window_ && window_->isVisible())
            focusTheField();
    });
}

// Adds the field's offset to the panel's corner and rounds outwards to whole pixels: x 100.5 with
// width 186 becomes 100 to 287. Does nothing until there is a window, a line that is down and both
// rectangles.
void SearchController::placeWindowOverField() {
    if (!window_ || !isLineRevealed_ || lastFieldRect_.isNull() || lastPanelFrame_.isNull())
        return;
    // The line view's rectangle, downwards from the panel's top left, made whole.
    const QRect frame = QRectF(lastPanelFrame_.x() + lastFieldRect_.x(), lastPanelFrame_.y() + lastFieldRect_.y(),
                               lastFieldRect_.width(), lastFieldRect_.height())
                            .normalized()
                            .toAlignedRect();
    // The pager may report the same place many times; an unmoved window keeps its backdrop and is
    // spared a new drawing of the line.
    if (window_->geometry() == frame)
        return;
    window_->setGeometry(frame);
    refreshBackdrop();
}

void SearchController::refreshBackdrop() {
    // Drawing the line for the backdrop lays out the pager, which reports the field again.
    if (!window_ || compositing_ || drawingBackdrop_)
        return;
    drawingBackdrop_ = true;
    window_->setBackdrop(backdropSource_ ? backdropSource_() : QPixmap());
    drawingBackdrop_ = false;
}

void SearchController::fieldDidMove(const QRectF& field, const QRectF& panelFrame) {
    if (field.isNull())
        return;
    lastFieldRect_ = field;
    lastPanelFrame_ = panelFrame;
    placeWindowOverField();
}

SearchWindow* SearchController::makeWindowIfNeeded() {
    if (window_)
        return window_;
    window_ = new SearchWindow(model_);
    connect(window_, &SearchWindow::submitted, this, [this] { model_.setIsOpen(false); });
    connect(window_, &SearchWindow::resignedKey, this, &SearchController::resignedKey);
    // Esc: the whole program's key presses pass here first, for the life of the process.
    QCoreApplication::instance()->installEventFilter(this);
    return window_;
}

void SearchController::resignedKey() {
    if (!model_.isOpen())
        return;
    const int opening = openedAt_;
    // The keyboard may come straight back, so the loss must last 150 ms. If opening 3 loses it and
    // the search is closed and opened again meanwhile, openedAt_ is 4 and this timer leaves the
    // new opening alone.
    QTimer::singleShot(resignCloseMs, this, [this, opening] {
        if (window_ && !window_->isActiveWindow() && openedAt_ == opening)
            model_.setIsOpen(false);
    });
}

void SearchController::focusTheField() {
    window_->focusField();
    const QObject* responder = QGuiApplication::focusObject();
    qCDebug(lineDebugLog, "Search focused: isKey=%d responder=%s", window_->isActiveWindow() ? 1 : 0,
           responder ? responder->metaObject()->className() : "nil");
}

bool SearchController::eventFilter(QObject* watched, QEvent* event) {
    // A key press reaches the QWindow before the widget inside it, so looking at windows alone
    // meets Esc once and ahead of the field.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType() || !model_.isOpen())
        return false;
    if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
        return false;
    // Queued, so the panel is not hidden while its own key press is still being delivered;
    // returning true keeps the key from going further.
    QMetaObject::invokeMethod(this, &SearchController::close, Qt::QueuedConnection);
    return true;
}

} // namespace quillane
