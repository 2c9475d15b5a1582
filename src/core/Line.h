#pragma once

#include "core/Attic.h"
#include "core/LineServices.h"
#include "core/LineThumbnails.h"
#include "core/Tolped.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <array>
#include <chrono>
#include <functional>
#include <optional>

namespace quillane {

// The one model behind the line: both decks of cards, which one shows, the paging offset,
// the rectangles the line view reports and the flags the shell and the views set. Every
// change of the cards goes through it. Main thread only.
class Line : public QObject {
    Q_OBJECT
    Q_PROPERTY(int gust READ gust NOTIFY gustChanged)
    Q_PROPERTY(bool revealed READ revealed WRITE setRevealed NOTIFY revealedChanged)
    Q_PROPERTY(bool propped READ propped WRITE setPropped NOTIFY proppedChanged)
    Q_PROPERTY(bool showsNoteMark READ showsNoteMark WRITE setShowsNoteMark NOTIFY showsNoteMarkChanged)
    Q_PROPERTY(bool showsPropMark READ showsPropMark WRITE setShowsPropMark NOTIFY showsPropMarkChanged)
    Q_PROPERTY(int panOffset READ panOffset NOTIFY panOffsetChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool isSearching READ isSearching WRITE setIsSearching NOTIFY isSearchingChanged)

public:
    enum class Deck { clipboard, notes };
    Q_ENUM(Deck)
    enum class Filter { all, text, link, colour, image, file };
    Q_ENUM(Filter)
    enum class SoundEvent { hang, remove, reminder };
    Q_ENUM(SoundEvent)
    static constexpr std::array<SoundEvent, 3> allSoundEvents{
        SoundEvent::hang, SoundEvent::remove, SoundEvent::reminder};

    static QString rawValue(Deck deck);
    // "notes" is the notes deck; anything else the clipboard deck.
    static Deck deckFromRawValue(const QString& raw);
    static QString rawValue(Filter filter);
    static std::optional<Filter> filterFromRawValue(const QString& raw);
    static QString rawValue(SoundEvent event);

    static constexpr auto fallDuration = std::chrono::milliseconds(600);
    static constexpr auto takeDownStep = std::chrono::milliseconds(60);
    static constexpr auto recognitionSaveDelay = std::chrono::milliseconds(5000);
    static constexpr auto gustMinimum = std::chrono::milliseconds(7000);
    static constexpr auto gustMaximum = std::chrono::milliseconds(16000);
    static constexpr double maxTilt = 2.5;
    static inline const QString filterCollapsed = QStringLiteral("app.quillane.filterCollapsed");

    // Restores the clipboard deck from the history (letting go of expired pictures and
    // sweeping the pictures folder), installs the markup save hook and starts the gust.
    explicit Line(LineServices services = {}, QObject* parent = nullptr);
    ~Line() override;

    // --- State ---

    const QList<Tolped>& items() const { return items_; }
    const QList<Tolped>& notes() const { return notes_; }
    int gust() const { return gust_; }

    std::optional<QUuid> copiedID() const { return copiedID_; }
    std::optional<QUuid> draggingID() const { return draggingID_; }
    void setDraggingID(std::optional<QUuid> id);
    std::optional<QUuid> pressedID() const { return pressedID_; }
    void setPressedID(std::optional<QUuid> id);

    bool revealed() const { return revealed_; }
    void setRevealed(bool revealed);
    bool propped() const { return propped_; }
    void setPropped(bool propped);
    bool showsNoteMark() const { return showsNoteMark_; }
    void setShowsNoteMark(bool shows);
    bool showsPropMark() const { return showsPropMark_; }
    void setShowsPropMark(bool shows);

    // The rectangles the line view reports; the view replaces the whole map of cards.
    const QHash<QUuid, QRectF>& hitRects() const { return hitRects_; }
    void setHitRects(QHash<QUuid, QRectF> rects) { hitRects_ = std::move(rects); }
    QRectF pagerRect() const { return pagerRect_; }
    void setPagerRect(const QRectF& rect);
    QRectF plusRect() const { return plusRect_; }
    void setPlusRect(const QRectF& rect);
    QRectF panelFrame() const { return panelFrame_; }
    void setPanelFrame(const QRectF& rect) { panelFrame_ = rect; }

    // Installed by the shell; the rope's lock mark calls it.
    const std::function<void()>& onPropToggle() const { return onPropToggle_; }
    void setOnPropToggle(std::function<void()> action) { onPropToggle_ = std::move(action); }

    const Attic& attic() const { return attic_; }
    const QSet<QUuid>& ringingNoteIDs() const { return ringingNoteIDs_; }
    Deck deck() const { return deck_; }
    int panOffset() const { return panOffset_; }

    QString query() const { return query_; }
    void setQuery(const QString& query);
    // The query without white space and newlines at its ends.
    QString activeQuery() const { return query_.trimmed(); }
    bool isSearching() const { return isSearching_; }
    void setIsSearching(bool searching);

    // --- Clipboard cards ---

    // Hangs the payload as the first card, or moves the first equal card that is neither
    // pinned nor falling there. Returns the card's identifier.
    QUuid hang(const Payload& payload, const Origin& origin, bool quietly = false,
               bool flying = false, std::optional<RichText> rich = std::nullopt);
    // Lets the card fall and removes it once it has fallen.
    void drop(const QUuid& id, bool quietly = false);
    // Takes down every unpinned card of the deck, one card per step.
    void clear(Deck deck);
    // Drops, one per step, every card of the showing deck one of whose files is gone.
    void discardMissing();
    // Quietly drops at once every unpinned clipboard card whose first file is gone.
    void prune();
    // Reads the history, lets go of the pictures of dropped entries, sweeps the pictures
    // folder, writes back what is kept and returns it.
    QList<Attic::Entry> sweepNow();

    // Whether the card's file lies in the app's pictures folder.
    bool isInInbox(const QUuid& id) const;
    // Moves the card's file to the Trash and drops the card. A file that another card on
    // the line still shows is kept; the card comes down all the same. True when the file
    // went to the Trash.
    bool trash(const QUuid& id, bool quietly = false);
    void play(SoundEvent event);

    // --- Paging ---

    // The showing deck's cards.
    const QList<Tolped>& onLine() const { return deck_ == Deck::notes ? notes_ : items_; }
    // The cards of onLine() that are not falling.
    int liveCount() const;
    // The live cards of the showing deck that pass the active filters, in deck order.
    QList<Tolped> matching() const;
    // The page of `fits` cards (at least 1) at the paging offset.
    QList<Tolped> visibleItems(int fits) const;
    // Pages so that the card can be seen; true when the offset changed.
    bool centre(const QUuid& id, int fits);
    void pan(int by, int fits);

    // --- Thumbnails ---

    // Makes again the thumbnail of the first live clipboard card that shows the file.
    void reloadThumbnail(const QUrl& url);
    // Blocks until every thumbnail asked for so far is made; they land with the next turn
    // of the event loop.
    bool waitForThumbnails(int msecs = -1) { return thumbnails_.waitForDone(msecs); }

signals:
    void itemsChanged();
    void notesChanged();
    void gustChanged();
    void copiedIDChanged();
    void draggingIDChanged();
    void pressedIDChanged();
    void revealedChanged();
    void proppedChanged();
    void showsNoteMarkChanged();
    void showsPropMarkChanged();
    void ringingNoteIDsChanged();
    void deckChanged();
    void panOffsetChanged();
    void queryChanged();
    void isSearchingChanged();

private:
    friend class LineTestProbe;

    void restore();
    void save();
    void scheduleSave();
    void forget(const Payload& payload);
    void removeFallen(const QUuid& id);
    void takeDown(const QUuid& id, bool quietly);
    void staggered(const QList<QUuid>& ids, const std::function<void(const QUuid&, bool)>& step);
    void letGo(const Attic::Entry& entry, const QSet<QString>& claimed);

    void requestQRCodes(const QUuid& id, const QUrl& url, bool urgent);
    void requestText(const QUuid& id, const QUrl& url, bool urgent);
    void setQRCodes(const QStringList& codes, const QUuid& id);
    void setText(const QString& text, const QUuid& id);
    void registerZoom();

    void scheduleGust();
    void blowGust();

    void installMarkupSaveHook();
    void storeThumbnail(const QUuid& id, const QUrl& url, std::shared_ptr<const QImage> thumb);
    void setPanOffset(int offset);

    Tolped cardFor(const Attic::Entry& entry) const;
    static Attic::Entry entryFor(const Tolped& card);
    static QList<QUrl> urlsOf(const Payload& payload);
    static QString cleanPath(const QUrl& url);
    static double randomTilt();
    // Paths of every file that a live clipboard card other than `except` shows.
    QSet<QString> claimedPaths(const std::optional<QUuid>& except = std::nullopt) const;
    qsizetype indexOf(const QUuid& id) const;

    LineServices services_;
    QList<Tolped> items_;
    int gust_ = 0;
    std::optional<QUuid> copiedID_;
    std::optional<QUuid> draggingID_;
    std::optional<QUuid> pressedID_;
    bool revealed_ = false;
    QHash<QUuid, QRectF> hitRects_;
    bool readSavePending_ = false;
    QRectF pagerRect_;
    QRectF plusRect_;
    QRectF panelFrame_;
    bool propped_ = false;
    bool showsNoteMark_ = true;
    bool showsPropMark_ = true;
    std::function<void()> onPropToggle_;
    Attic attic_;
    QList<Tolped> notes_;
    QSet<QUuid> ringingNoteIDs_;
    Deck deck_ = Deck::clipboard;
    int panOffset_ = 0;
    QString query_;
    bool isSearching_ = false;

    QTimer gustTimer_;
    LineThumbnails thumbnails_;
};

} // namespace quillane
