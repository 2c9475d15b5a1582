/*
 * Opens, moves, pins and closes the single zoom window, which is built on first use and then
 * reused. Toggling a card leads to present(), which fills and places the window, records the card
 * and its anchor, and starts watching for Esc and outside clicks. dismiss() undoes this, except
 * while the preview is pinned, when it does nothing. Unpinning puts the watching back. Anchors
 * arrive in Qt's coordinates and are kept in upward ones.
 */
#include "lineui/ZoomController.h"

#include "core/PayloadCard.h"
#include "core/QuillaneLog.h"
#include "lineui/LinkOpener.h"
#include "lineui/OpacitySlider.h"
#include "lineui/PinButton.h"
#include "lineui/UpwardCoordinates.h"
#include "lineui/ZoomCard.h"
#include "lineui/ZoomFiles.h"
#include "lineui/ZoomPane.h"
#include "lineui/ZoomWindow.h"
#include "platform/RawInput.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace quillane {

namespace {

QString nameOf(const std::optional<ActiveWindow::Front>& front) {
    return front && !front->name.isEmpty() ? front->name : QStringLiteral("nobody");
}

} // namespace

ZoomController& ZoomController::shared() {
    static ZoomController controller;
    return controller;
}

void ZoomController::registerContentsOf(const QList<Tolped>& cards) {
    registry_.clear();
    registry_.reserve(cards.size());
    // With duplicate ids the first card wins; a plain insert would let the last one replace it.
    for (const Tolped& card : cards)
        if (!registry_.contains(card.id))
            registry_.insert(card.id, card);
}

void ZoomController::toggleZoom(const QUuid& id, QPointF anchor) {
    const auto found = registry_.constFind(id);
    if (found == registry_.constEnd())
        return;
    // This comes before the payload is looked at, so a second toggle closes whatever is showing. A
    // pinned preview stays, since dismiss() refuses.
    if (showing_ == id) {
        dismiss();
        return;
    }
    const Tolped& card = *found;
    if (const Payload::Text* text = card.payload.asText()) {
        const QUrl url(text->text.trimmed());
        // Only web and mail links leave for the desktop; any other link reads as text.
        if (PayloadCard::isLink(card.payload) && LinkOpener::isSafe(url)) {
            LinkOpener::open(url);
            return;
        }
    } else if (const Payload::File* file = card.payload.asFile()) {
        // A single folder opens on the desktop instead of in the preview; a folder among several
        // files is listed with them.
        if (file->urls.size() == 1 && ZoomFiles::look(file->urls.first().toLocalFile()).kind == ZoomFiles::Kind::directory) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(file->urls.first().toLocalFile()));
            return;
        }
    } else if (card.payload.asNote()) {
        // Notes do not zoom from here, though toggle() presents whatever card it is given.
        return;
    }
    const QPointF upward = UpwardCoordinates::fromQt(anchor);
    present(card, upward, anchorScreen(upward));
}

void ZoomController::toggle(const Tolped& card, QPointF anchor, QScreen* screen) {
    if (showing_ == card.id) {
        dismiss();
        return;
    }
    present(card, UpwardCoordinates::fromQt(anchor), screen);
}

ZoomPreview ZoomController::previewOf(const Tolped& card, QPointF upwardAnchor) {
    return ZoomPreview{card.payload, card.origin, upwardAnchor, card.qrcodes};
}

void ZoomController::present(const Tolped& card, QPointF upwardAnchor, QScreen* screen) {
    const ZoomPreview preview = previewOf(card, upwardAnchor);
    // Must precede the use of card_, which makeWindow() creates.
    ZoomWindow* window = window_ ? window_ : makeWindow();
    card_->show(preview);
    // Qt sets this attribute once a widget is explicitly resized, so a size already given to the
    // window is kept. Sizing comes before place(), which is passed the window's size.
    if (!window->testAttribute(Qt::WA_Resized)) // never sized yet
        window->resize(firstSize.toSize());
    window->onPress = [this] { dismiss(); };
    QScreen* on = screen ? screen : window->screen();
    window->place(upwardAnchor, on, QSizeF(window->size()));
    window->present();
    showing_ = card.id;
    lastAnchor_ = upwardAnchor;
    watchForDismiss();
}

ZoomWindow* ZoomController::makeWindow() {
    card_ = new ZoomCard;
    pin_ = new PinButton;
    pin_->onPress = [this] { togglePin(); };
    opacity_ = new OpacitySlider;
    // The pane is built from the three controls and the window from the pane, which fixes the
    // order here.
    pane_ = new ZoomPane(card_, pin_, opacity_);
    window_ = new ZoomWindow(pane_);
    window_->controls = {pin_, opacity_};
    window_->onPress = [this] { dismiss(); };
    return window_;
}

QScreen* ZoomController::anchorScreen(QPointF upwardAnchor) {
    const QPoint point = UpwardCoordinates::toQt(upwardAnchor).toPoint();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().contains(point))
            return screen;
    // Reached when the point lies on no screen, as in a gap between screens of unequal height.
    return QGuiApplication::primaryScreen();
}

void ZoomController::dismiss() {
    // Esc, outside clicks and toggles all end here, so this one test keeps a pinned preview open
    // against each of them.
    if (pinned_)
        return;
    if (window_) {
        window_->hide();
        if (window_->height() != int(firstSize.height())) {
            window_->setPinned(false);
            window_->resize(firstSize.toSize());
        }
    }
    if (pane_) {
        // The slider is made before the pane in makeWindow(), so a pane implies a slider. Both go
        // back to full opacity, and the next preview does not start out faded.
        opacity_->setOpacity(OpacitySlider::maximum);
        pane_->setCardAlpha(1.0);
    }
    showing_.reset();
    lastAnchor_.reset();
    stopWatchingForOutsideClicks();
}

void ZoomController::refresh(const Tolped& card) {
    if (showing_ != card.id || !lastAnchor_)
        return;
    // A pinned window only gets new content and stays where it is; an unpinned one is presented
    // again at its last anchor.
    if (pinned_ && card_) {
        card_->show(previewOf(card, *lastAnchor_));
        return;
    }
    present(card, *lastAnchor_, anchorScreen(*lastAnchor_));
}

// --- Watching for the end ---

void ZoomController::watchForDismiss() {
    // Esc in this program's windows; the event goes on to them unchanged.
    if (!escapeWatched_ && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        escapeWatched_ = true;
    }
    // A second connection would run outsideClick() twice for each press. The Esc filter above, by
    // contrast, stays installed once set and is not removed on dismissal.
    if (pinned_ || globalClick_)
        return;
    globalClick_ = connect(&RawInput::shared(), &RawInput::buttonPressed, this, &ZoomController::outsideClick);
}

void ZoomController::stopWatchingForOutsideClicks() {
    if (globalClick_)
        disconnect(globalClick_);
    globalClick_ = {};
}

void ZoomController::outsideClick(int button) {
    // Presses on this program's windows are theirs (the preview's own body closes it itself).
    if (button == 1 && !RawInput::shared().pointerInOwnWindow())
        dismiss();
}

bool ZoomController::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application sees a key press again for each object it is delivered to;
    // testing for a window object acts on it at that level only.
    if (event->type() == QEvent::KeyPress && watched->isWindowType() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        dismiss();
    return false;
}

// --- Pinning ---

void ZoomController::togglePin() {
    if (!window_ || !showing_)
        return;
    // Flipped first because the steps below read it: watchForDismiss() would return early if the
    // preview still counted as pinned.
    pinned_ = !pinned_;
    pin_->isPinned = pinned_;
    pin_->refresh();
    pane_->updateSliderVisibility();
    window_->setPinned(pinned_);
    if (pinned_) {
        takeFront();
        stopWatchingForOutsideClicks();
        return;
    }
    giveFrontBack();
    watchForDismiss();
}

void ZoomController::takeFront() {
    previousApp_.reset();
    ActiveWindow& active = ActiveWindow::shared();
    // The front window has to be asked for before raising ours, or the answer would be the zoom
    // window itself. When the front is unknown or belongs to this process, nothing is remembered
    // and unpinning activates no other window.
    const std::optional<ActiveWindow::Front> front = active.isConnected() ? active.refresh() : std::nullopt;
    if (front && !front->belongsToThisProcess())
        previousApp_ = front;
    window_->raise();
    window_->takeFocus();
    QuillaneLog::write(QStringLiteral("Zoom pin: took the front from ") + nameOf(previousApp_));
}

void ZoomController::giveFrontBack() {
    if (!previousApp_)
        return;
    // The exchange empties the member as it reads it, so the front is given back once for each
    // time it was taken.
    const ActiveWindow::Front previous = *std::exchange(previousApp_, std::nullopt);
    ActiveWindow::shared().activate(previous.window);
    QuillaneLog::write(QStringLiteral("Zoom pin: gave the front back to ") + nameOf(previous));
}

} // namespace quillane
