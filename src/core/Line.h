#pragma once

#include "core/Attic.h"
#include "core/DateRange.h"
#include "core/LineCardActions.h"
#include "core/LineHistory.h"
#include "core/LineMatching.h"
#include "core/LineNotes.h"
#include "core/LineServices.h"
#include "core/NoteTintChoice.h"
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
#include <set>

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
    Q_PROPERTY(Deck deck READ deck WRITE setDeck NOTIFY deckChanged)
    Q_PROPERTY(Filter showing READ showing WRITE setShowing NOTIFY showingChanged)
    Q_PROPERTY(bool showingPinned READ showingPinned WRITE setShowingPinned NOTIFY showingPinnedChanged)
    Q_PROPERTY(bool showingRecordings READ showingRecordings WRITE setShowingRecordings NOTIFY showingRecordingsChanged)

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
    static constexpr auto copiedMarkDuration = std::chrono::milliseconds(1200);
    static constexpr double maxTilt = 2.5;
    // A resting tilt for a new card, within ±maxTilt degrees.
    static double randomTilt();
    static inline const QString copyWithFormattingKey = QStringLiteral("copyWithFormatting");
    static inline const QString soundOffKey = QStringLiteral("soundOff");
    static inline const QString reminderAnswersSettledKey = QStringLiteral("reminderAnswersSettled");

    // Restores the filter choices, the clipboard deck from the history (letting go of expired
    // pictures and sweeping the pictures folder) and the notes, installs the markup save hook
    // and starts the gust.
    explicit Line(LineServices services = {}, QObject* parent = nullptr);
    // The hooks the app filled in (the capture's Edit opens the editor through them).
    const LineServices& services() const { return services_; }
    ~Line() override;

    // --- State ---

    const QList<Tolped>& items() const { return items_; }
    const QList<Tolped>& notes() const { return notesKeeper_.cards(); }
    int gust() const { return gust_; }

    std::optional<QUuid> copiedID() const { return actions_.copiedID(); }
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

    // The rectangles the line view reports; the view replaces the whole map of cards. A
    // change of any of them is told by framesChanged().
    const QHash<QUuid, QRectF>& hitRects() const { return hitRects_; }
    void setHitRects(QHash<QUuid, QRectF> rects);
    QRectF pagerRect() const { return pagerRect_; }
    void setPagerRect(const QRectF& rect);
    // The piece is hidden: clicks where it was pass through again.
    void clearPagerRect() { replaceFrame(pagerRect_, QRectF()); }
    QRectF plusRect() const { return plusRect_; }
    void setPlusRect(const QRectF& rect);
    void clearPlusRect() { replaceFrame(plusRect_, QRectF()); }
    // A card that begins to fall takes no more clicks; the view's next report leaves it out.
    void forgetHitRect(const QUuid& id) { hitRects_.remove(id); }
    QRectF panelFrame() const { return panelFrame_; }
    void setPanelFrame(const QRectF& rect) { panelFrame_ = rect; }

    // Installed by the shell; the rope's lock mark calls it.
    const std::function<void()>& onPropToggle() const { return onPropToggle_; }
    void setOnPropToggle(std::function<void()> action) { onPropToggle_ = std::move(action); }

    const Attic& attic() const { return history_.attic(); }
    const QSet<QUuid>& ringingNoteIDs() const { return notesKeeper_.ringingIDs(); }
    int panOffset() const { return matching_.panOffset(); }

    // --- Filters ---
    // Every setter does nothing when the value does not change; otherwise it returns to the
    // first page and stores the choice (the query is never stored).

    Deck deck() const { return deck_; }
    // Also collapses the filter bar and closes an open search.
    void setDeck(Deck deck);
    Filter showing() const { return showing_; }
    void setShowing(Filter filter);
    bool showingPinned() const { return showingPinned_; }
    void setShowingPinned(bool pinnedOnly);
    bool showingRecordings() const { return showingRecordings_; }
    void setShowingRecordings(bool recordingsOnly);
    const std::set<NoteTintChoice>& showingTints() const { return showingTints_; }
    void setShowingTints(std::set<NoteTintChoice> tints);
    const std::optional<DateRange>& dateRange() const { return dateRange_; }
    void setDateRange(std::optional<DateRange> range);

    QString query() const { return query_; }
    void setQuery(const QString& query);
    // The query without white space and newlines at its ends.
    QString activeQuery() const { return query_.trimmed(); }
    bool isSearching() const { return isSearching_; }
    void setIsSearching(bool searching);

    static bool accepts(Filter filter, const Payload& payload);
    // Something narrows the showing deck.
    bool narrows() const;
    // The kind filter is on and hides some live card of the clipboard deck.
    bool filterHidesSomething() const;
    // The tint choices the notes deck's pager offers: those of the live notes, when more
    // than one.
    QList<NoteTintChoice> pillTints() const;
    // Some live note card has a voice recording.
    bool hasRecordings() const;
    // The deck holds cards, falling ones included.
    bool hasCards(Deck deck) const;
    // Switches off the note filters that can no longer do anything.
    void pruneNoteFilters();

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
    // Quietly takes down the unpinned cards older than the retention, with their pictures
    // as at launch, and sets the look for the next day. Runs when a day begins; the shell
    // calls it after the machine wakes.
    void applyRetention();

    // Whether the card's file lies in the app's pictures folder.
    bool isInInbox(const QUuid& id) const;
    // Moves the card's file to the Trash and drops the card. A file that another card on
    // the line still shows is kept; the card comes down all the same. True when the file
    // went to the Trash.
    bool trash(const QUuid& id, bool quietly = false);

    // --- Card actions ---

    // Puts the showing deck's card on the clipboard, marked as the app's own write, and marks
    // it copied for a moment. The formatted forms of a text go along when `formatted` says
    // so, or, left open, when "copyWithFormatting" is on.
    void copy(const QUuid& id, std::optional<bool> formatted = std::nullopt);
    // The first QR payload of the showing deck's card.
    std::optional<QString> qrText(const QUuid& id) const;
    // Copies the card's first QR payload as text.
    void copyQRCode(const QUuid& id);
    // Pastes the showing deck's card into the window in front; when that cannot be sent the
    // card is copied instead and the answer is false.
    bool paste(const QUuid& id);
    bool isPinned(const QUuid& id) const;
    void setPinned(const QUuid& id, bool pinned);
    // Shows the clipboard card's file in the file manager; a text card is copied instead.
    void reveal(const QUuid& id);
    // Opens the clipboard card's picture in the editor, or its PDF in the system's viewer;
    // any other card is copied instead.
    void markup(const QUuid& id);
    // A picture or a PDF, by the file's extension: the one rule of what is offered for markup.
    static bool canMarkUp(const QUrl& url);
    // Copies the clipboard card's file onto the Desktop under a free name.
    void saveToDesktop(const QUuid& id);
    // Writes the text or note of the showing deck's card onto the Desktop as a ".txt" file.
    void saveTextToDesktop(const QUuid& id);
    // Takes the showing deck's card down: a pinned card only after the user agrees (unless
    // `quietly`), a note through removeNote(), a picture of the pictures folder with its file.
    void discard(const QUuid& id, bool quietly = false);

    // --- Sounds ---

    // Plays the event's chosen sound, unless sounds are off, and logs what was played.
    void play(SoundEvent event);
    // The name stored under "sound.<event>" (empty: no sound), else the event's default.
    static QString soundName(SoundEvent event);
    static void setSound(const QString& name, SoundEvent event);
    static double volume(SoundEvent event);

    // --- Notes ---

    // Hangs a note that is not blank as the first card of the notes deck and shows that deck.
    void hang(const Note& note);
    // Replaces the note card's note; it keeps its place. False when no such card hangs.
    bool rewrite(const QUuid& id, const Note& note);
    // Turns over the tick box of one line of the note.
    void tick(const QUuid& id, qsizetype row);
    // Takes the note card down and deletes its voice recording at once.
    void removeNote(const QUuid& id, bool quietly = false);
    // A reminder of the note has fired: it rings.
    void noteReminderArrived(const QUuid& id);
    // The user answered the note's reminder: it stops ringing.
    void acknowledgeReminder(const QUuid& id);
    // Works out again which notes ring.
    void refreshRinging(const QDateTime& now = QDateTime::currentDateTimeUtc());
    // The one road for every change of the notes: stores the live note cards, hands them to
    // the reminders and recomputes the ringing set.
    void saveNotes();
    // Writes both decks to their files at once, the pending recognition save included, so
    // that what is on the files is what the line holds (before an export or import).
    void writeStores();
    // Takes up "History.json" and "Notes.json" again as at launch (after an import rewrote
    // them), so that the next save keeps what they hold.
    void reloadStores();

    // --- Paging ---

    // The showing deck's cards.
    const QList<Tolped>& onLine() const { return deck_ == Deck::notes ? notes() : items_; }
    // The cards of onLine() that are not falling.
    int liveCount() const;
    // The live cards of the showing deck that pass the active filters, in deck order.
    QList<Tolped> matching() const;
    // How many they are, counted without copying them.
    int matchingCount() const;
    // The page of `fits` cards (at least 1) at the paging offset.
    QList<Tolped> visibleItems(int fits) const;
    // Pages so that the card can be seen; true when the offset changed.
    bool centre(const QUuid& id, int fits);
    void pan(int by, int fits);
    // Folds the pager's filter row, as hanging a card or changing the deck does: the line is
    // about to be paged by the wheel or a side button.
    void collapseFilter() { emit filterCollapsed(); }

    // --- Thumbnails ---

    // Makes again the thumbnail of the first live clipboard card that shows the file.
    void reloadThumbnail(const QUrl& url);
    // Reads the picture card's kept thumbnail, when it has none yet: the views ask for the
    // cards they draw.
    void wantThumbnail(const QUuid& id);
    // Blocks until every thumbnail asked for so far is made; they land with the next turn
    // of the event loop.
    bool waitForThumbnails(int msecs = -1) { return thumbnails_.waitForDone(msecs); }
    int thumbnailsPending() const { return thumbnails_.pending(); }

    // --- Testing ---

    // What otherwise only timers drive or only the line sees.
    void blowGustForTesting() { blowGust(); }
    const QTimer& gustTimerForTesting() const { return gustTimer_; }
    const LineHistory& historyForTesting() const { return history_; }
    const LineNotes& notesForTesting() const { return notesKeeper_; }

signals:
    // The pager's filter row folds: a card was hung, the deck changed or the line is paged.
    void filterCollapsed();
    // A note was hung (after the notes were saved); the shell brings the line down.
    void noteHung();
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
    void showingChanged();
    void showingPinnedChanged();
    void showingRecordingsChanged();
    void showingTintsChanged();
    void dateRangeChanged();
    void framesChanged();

private:
    void restore();
    void replaceFrame(QRectF& frame, const QRectF& rect);
    void removeFallen(const QUuid& id);
    // Takes the cards down at once and quietly, and their pictures as at launch.
    void fallQuietly(const QList<QUuid>& ids);
    QDateTime now() const;
    void takeDown(const QUuid& id, bool quietly);
    void staggered(const QList<QUuid>& ids, const std::function<void(const QUuid&, bool)>& step);

    void requestQRCodes(const QUuid& id, const QUrl& url, bool urgent);
    void requestText(const QUuid& id, const QUrl& url, bool urgent);
    void setQRCodes(const QStringList& codes, const QUuid& id);
    void setText(const QString& text, const QUuid& id);
    void registerZoom();

    void scheduleGust();
    void blowGust();

    void closeSearch();

    const Tolped* onLineCard(const QUuid& id) const;


    void installMarkupSaveHook();
    void storeThumbnail(const QUuid& id, const QUrl& url, std::shared_ptr<const QImage> thumb, QSize size);
    void setPanOffset(int offset);

    Tolped cardFor(const Attic::Entry& entry) const;
    qsizetype indexOf(const QUuid& id) const;

    LineServices services_;
    QList<Tolped> items_;
    LineHistory history_;
    int gust_ = 0;
    std::optional<QUuid> draggingID_;
    std::optional<QUuid> pressedID_;
    bool revealed_ = false;
    QHash<QUuid, QRectF> hitRects_;
    QRectF pagerRect_;
    QRectF plusRect_;
    QRectF panelFrame_;
    bool propped_ = false;
    bool showsNoteMark_ = true;
    bool showsPropMark_ = true;
    std::function<void()> onPropToggle_;
    Deck deck_ = Deck::clipboard;
    Filter showing_ = Filter::all;
    bool showingPinned_ = false;
    bool showingRecordings_ = false;
    std::set<NoteTintChoice> showingTints_;
    QString query_;
    bool isSearching_ = false;
    std::optional<DateRange> dateRange_;

    QTimer gustTimer_;
    LineThumbnails thumbnails_;
    QSet<QUuid> thumbsAsked_; // cards whose thumbnail's picture was asked for
    bool thumbsArriving_ = false;
    LineNotes notesKeeper_;
    LineMatching matching_;
    LineCardActions actions_;
};

} // namespace quillane
