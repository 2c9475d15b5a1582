#pragma once

#include "core/Tolped.h"
#include "lineui/ZoomPreview.h"
#include "platform/ActiveWindow.h"

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QPointF>
#include <QUuid>
#include <optional>

class QScreen;

namespace quillane {

class OpacitySlider;
class PinButton;
class ZoomCard;
class ZoomPane;
class ZoomWindow;

// Decides when the zoom preview opens, what it shows, where it hangs and when it goes: one
// clipboard card large, under the card on the screen. A pinned preview stays open, moves and
// resizes, and takes the keyboard from the program in front, giving it back when unpinned.
// Keeps the clipboard cards by identifier so a card view can ask for its preview by
// identifier alone. Anchors arrive in Qt's global coordinates. Main thread only.
class ZoomController : public QObject {
    Q_OBJECT
public:
    static constexpr QSizeF firstSize{640, 440};

    static ZoomController& shared();

    // Replaces the registry with these cards; of cards sharing an identifier the first is kept.
    void registerContentsOf(const QList<Tolped>& cards);
    // Brings the preview up to date when it shows this card.
    void refresh(const Tolped& card);
    // A card's zoom corner or "Preview": a safe link opens in the browser, a single folder in
    // the file manager, a note does nothing; anything else is previewed, or closed when shown.
    void toggleZoom(const QUuid& id, QPointF anchor);
    // Previews the card whatever its kind, or closes its preview when it shows.
    void toggle(const Tolped& card, QPointF anchor, QScreen* screen);
    // Hides an unpinned preview.
    void dismiss();
    // The pin button.
    void togglePin();

    bool isShowingAny() const { return showing_.has_value(); }
    std::optional<QUuid> showing() const { return showing_; }
    bool pinned() const { return pinned_; }
    const QHash<QUuid, Tolped>& registry() const { return registry_; }
    ZoomWindow* window() const { return window_; }
    ZoomPane* pane() const { return pane_; }
    ZoomCard* card() const { return card_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void present(const Tolped& card, QPointF upwardAnchor, QScreen* screen);
    ZoomWindow* makeWindow();
    static ZoomPreview previewOf(const Tolped& card, QPointF upwardAnchor);
    static QScreen* anchorScreen(QPointF upwardAnchor);
    void watchForDismiss();
    void stopWatchingForOutsideClicks();
    void outsideClick(int button);
    void takeFront();
    void giveFrontBack();

    ZoomWindow* window_ = nullptr;
    ZoomCard* card_ = nullptr;
    PinButton* pin_ = nullptr;
    OpacitySlider* opacity_ = nullptr;
    ZoomPane* pane_ = nullptr;
    bool pinned_ = false;
    std::optional<QUuid> showing_;
    QHash<QUuid, Tolped> registry_;
    std::optional<QPointF> lastAnchor_;
    bool escapeWatched_ = false;
    QMetaObject::Connection globalClick_;
    std::optional<ActiveWindow::Front> previousApp_;
};

} // namespace quillane
