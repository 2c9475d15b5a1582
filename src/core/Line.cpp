/*
 * Keeps two decks of cards, one of clipboard entries and one of notes, and tells the views of
 * changes by signals. Clipboard cards live in items_ here; storage, thumbnails, notes, filtering
 * with paging, and card actions are delegated to member objects. Construction reads the stored
 * choices, then the cards, then the notes, and only then starts the timers. A clipboard card
 * leaves in two stages: it is marked as falling and forgotten by the history, and a timer takes it
 * out of items_ later, so code that walks the list has to reckon with falling cards. Thumbnails
 * and recognition answer later through callbacks, which find their card again by identifier.
 */
#include "core/Line.h"
#include "core/CallIfSet.h"

#include "core/LineFilters.h"
#include "core/QuillaneLog.h"
#include "platform/Defaults.h"
#include "platform/SystemLog.h"
#include "platform/Trash.h"

#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>

namespace quillane {

// --- Raw names ---

QString Line::rawValue(Deck deck) {
    // setDeck() stores this text, so a changed spelling would make deckFromRawValue() read an
    // older stored "notes" as the clipboard deck.
    return deck == Deck::notes ? QStringLiteral("notes") : QStringLiteral("clipboard");
}

Line::Deck Line::deckFromRawValue(const QString& raw) {
    return raw == QLatin1String("notes") ? Deck::notes : Deck::clipboard;
}

QString Line::rawValue(Filter filter) {
    switch (filter) {
    case Filter::all: return QStringLiteral("all");
    case Filter::text: return QStringLiteral("text");
    case Filter::link: return QStringLiteral("link");
    case Filter::colour: return QStringLiteral("colour");
    case Filter::image: return QStringLiteral("image");
    case Filter::file: return QStringLiteral("file");
    }
    // Reached only by a value outside the enum. The switch has no default label, so compilers can
    // warn when a new filter is left out.
    return QStringLiteral("all");
}

std::optional<Line::Filter> Line::filterFromRawValue(const QString& raw) {
    // Looks the name up by running each filter through rawValue(), which keeps the spellings in
    // one place. A filter missing from this list could be stored but would read back as nullopt.
    for (Filter filter : {Filter::all, Filter::text, Filter::link, Filter::colour, Filter::image,
                          Filter::file})
        if (rawValue(filter) == raw)
            return filter;
    return std::nullopt;
}

// The name becomes part of the settings key, as in "sound.hang", and is also handed to the
// playSound service. Renaming one would lose the sound the user chose for that event.
QString Line::rawValue(SoundEvent event) {
    switch (event) {
    case SoundEvent::hang: return QStringLiteral("hang");
    case SoundEvent::remove: return QStringLiteral("remove");
    case SoundEvent::reminder: return QStringLiteral("reminder");
    }
    return QStringLiteral("hang");
}

// --- Start-up ---

Line::Line(LineServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)), history_(items_, services_),
      thumbnails_([this](const QUuid& id, const QUrl& url, std::shared_ptr<const QImage> thumb, QSize size) {
          storeThumbnail(id, url, std::move(thumb), size);
      }),
      notesKeeper_(*this), matching_(*this), actions_(*this) {
    // Members are built in the order Line.h declares them, so services_ and items_ must stay above
    // history_, which is handed both.
    Defaults& defaults = Defaults::shared();
    deck_ = LineFilters::restoreDeck();
    // The stored flag means "off", hence the negation: a stored true hides the mark.
    showsNoteMark_ = !defaults.boolValue(QStringLiteral("ropeMark.off.note"));
    showsPropMark_ = !defaults.boolValue(QStringLiteral("ropeMark.off.prop"));
    showingPinned_ = defaults.boolValue(LineFilters::pinnedOnlyKey);
    showingRecordings_ = defaults.boolValue(LineFilters::recordingsOnlyKey);
    showingTints_ = LineFilters::restoreNoteTints();
    // These two go through their setters, which return early when the restored value equals the
    // member's default. Otherwise they reset the paging offset, which needs matching_ to be built
    // already.
    setShowing(LineFilters::restoreFilter());
    setDateRange(LineFilters::restoreDateRange());

    restore();
    notesKeeper_.restoreNotes();
    installMarkupSaveHook();
    // This starts a chain: each time retentionDue fires, applyRetention() takes down what has
    // expired and arms the next check itself.
    connect(&history_, &LineHistory::retentionDue, this, &Line::applyRetention);
    history_.armRetention(now());

    // Single shot, because scheduleGust() draws a new random delay for every round.
    gustTimer_.setSingleShot(true);
    connect(&gustTimer_, &QTimer::timeout, this, &Line::blowGust);
    scheduleGust();
}

Line::~Line() = default;

void Line::installMarkupSaveHook() {
    // The hook is handed to outside code and may be called after this object is gone. The QPointer
    // then reads as null and the call does nothing.
    callIfSet(services_.setMarkupSaveHook, [line = QPointer<Line>(this)](const QUrl& url) {
        if (line)
            line->reloadThumbnail(url);
    });
}

void Line::restore() {
    // The cards are appended below, so items_ has to be empty when this runs; reloadStores()
    // clears it first for that reason.
    const QList<Attic::Entry> kept = sweepNow();
    items_.reserve(kept.size());
    for (const Attic::Entry& entry : kept)
        items_.append(cardFor(entry));
    QStringList pictures;
    for (const Tolped& card : std::as_const(items_)) {
        const Payload::Image* image = card.payload.asImage();
        if (!image)
            continue;
        pictures.append(image->url.toLocalFile());
        // Its picture is read from the kept thumbnail once the card is drawn (wantThumbnail).
        thumbnails_.requestSize(card.id, image->url);
        // Only pictures without a stored answer are scanned. An empty stored answer counts as one,
        // so a picture in which nothing was found is not scanned again at each launch. These
        // requests are not urgent, unlike those of hang().
        if (!card.qrcodes)
            requestQRCodes(card.id, image->url, false);
        if (!card.ocr)
            requestText(card.id, image->url, false);
    }
    thumbnails_.sweepKept(pictures);
    // An empty history needs no signal here: at launch the list was empty before, and
    // reloadStores() has already announced the cleared one.
    if (!items_.isEmpty())
        emit itemsChanged();
    registerZoom();
}

// Builds a hanging card from a stored entry. The tilt is drawn afresh, so a card may hang at
// another angle after a restart, and the thumbnail stays unset until it is asked for.
Tolped Line::cardFor(const Attic::Entry& entry) const {
    Tolped card;
    card.id = entry.id;
    card.payload = entry.payload;
    card.origin = entry.origin;
    card.rich = entry.rich;
    card.tilt = randomTilt();
    card.pinned = entry.isPinned();
    card.qrcodes = entry.qrcodes;
    card.ocr = entry.ocr;
    return card;
}

double Line::randomTilt() {
    // generateDouble() lies in [0, 1), so the result runs from -2.5 up to just below 2.5. A draw
    // of 0.75 gives -2.5 + 5 * 0.75 = 1.25 degrees.
    return -maxTilt + 2 * maxTilt * QRandomGenerator::global()->generateDouble();
}

// --- The history ---

void Line::writeStores() {
    history_.save();
    saveNotes();
}

void Line::reloadStores() {
    items_.clear();
    notesKeeper_.forgetCards();
    // The views hear of the emptied decks before anything is read again, so they do not hold on to
    // old cards when the stores turn out to be empty.
    emit itemsChanged();
    emit notesChanged();
    setPanOffset(0);
    restore();
    notesKeeper_.restoreNotes();
}

QList<Attic::Entry> Line::sweepNow() {
    // Expired cards still on the line would come back with its next save, their pictures gone.
    fallQuietly(history_.pastRetention(now()));
    return history_.sweepNow();
}

QDateTime Line::now() const {
    return services_.now ? services_.now() : QDateTime::currentDateTimeUtc();
}

void Line::applyRetention() {
    fallQuietly(history_.pastRetention(now()));
    history_.armRetention(now());
}

void Line::fallQuietly(const QList<QUuid>& ids) {
    if (ids.isEmpty())
        return;
    QList<Tolped> fallen;
    // Unknown cards and cards already falling are skipped, so no card gets a second timer from
    // here. The rest are copied with their falling mark set, for the picture step below.
    for (const QUuid& id : ids) {
        const qsizetype index = indexOf(id);
        if (index < 0 || items_[index].falling)
            continue;
        items_[index].falling = true;
        hitRects_.remove(id);
        fallen.append(items_[index]);
        // The timer looks the card up by identifier because its position can shift during the 600
        // ms. With this object as context, Qt drops the call if the line is destroyed first.
        QTimer::singleShot(fallDuration, this, [this, id] { removeFallen(id); });
    }
    emit itemsChanged();
    // The history forgets the whole batch before any picture is let go, and one itemsChanged()
    // above covers all of it. Pictures are let go only for cards that this call made fall.
    history_.forget(QSet<QUuid>(ids.begin(), ids.end()));
    for (const Tolped& card : std::as_const(fallen))
        history_.letGoPictureOf(card);
}

// --- Hanging and taking down ---

QUuid Line::hang(const Payload& payload, const Origin& origin, bool quietly, bool flying,
                 std::optional<RichText> rich) {
    // A pinned card is never moved by a new copy of its content. If "abc" hangs pinned and is
    // copied again, a second, unpinned "abc" appears, and later copies move that one.
    const auto equal = std::find_if(items_.begin(), items_.end(), [&](const Tolped& card) {
        return !card.falling && !card.pinned && card.payload == payload;
    });
    const bool isNew = equal == items_.end();
    Tolped card;
    if (isNew) {
        card.payload = payload;
        card.origin = origin;
        card.rich = std::move(rich);
        card.tilt = randomTilt();
        card.flying = flying;
    } else {
        // The moved card keeps its identifier, tilt, thumbnail and recognition results. Origin and
        // rich text are replaced, so copying the same text without formatting drops the formatting
        // it had. The iterator is invalid after the erase, which is why isNew was worked out
        // before.
        card = std::move(*equal);
        items_.erase(equal);
        card.origin = origin;
        card.rich = std::move(rich);
    }
    const QUuid id = card.id;
    items_.prepend(std::move(card));
    emit itemsChanged();

    emit filterCollapsed();
    // An active query could hide the new card. A search holding only white space stays open, since
    // activeQuery() trims it to nothing.
    if (!activeQuery().isEmpty())
        closeSearch();
    setPanOffset(0);
    history_.save();
    // The cap is checked once the card is in the list, so that the new card counts towards it.
    fallQuietly(history_.pastCap());
    if (!quietly)
        play(SoundEvent::hang);
    // A card that was only moved already made its requests when it first hung. Marking the new one
    // as asked keeps wantThumbnail() from requesting the same picture again when a view draws it.
    if (const Payload::Image* image = payload.asImage(); image && isNew) {
        thumbsAsked_.insert(id);
        thumbnails_.request(id, image->url, true);
        requestQRCodes(id, image->url, true);
        requestText(id, image->url, true);
    }
    registerZoom();
    return id;
}

void Line::drop(const QUuid& id, bool quietly) {
    const qsizetype index = indexOf(id);
    // A second drop of a falling card ends here, so it neither plays the sound again nor starts
    // another timer.
    if (index < 0 || items_[index].falling)
        return;
    history_.forget(items_[index].payload);
    // The card stays in items_, marked, while it falls; removeFallen() takes it out after
    // fallDuration.
    items_[index].falling = true;
    emit itemsChanged();
    hitRects_.remove(id);
    history_.save();
    if (!quietly)
        play(SoundEvent::remove);
    QTimer::singleShot(fallDuration, this, [this, id] { removeFallen(id); });
}

void Line::removeFallen(const QUuid& id) {
    // The card may already be gone when the timer fires, for instance after reloadStores() emptied
    // the list. Then nothing changed and no signal goes out.
    if (items_.removeIf([&](const Tolped& card) { return card.id == id; }) > 0)
        emit itemsChanged();
}

void Line::staggered(const QList<QUuid>& ids,
                     const std::function<void(const QUuid&, bool)>& step) {
    for (qsizetype k = 0; k < ids.size(); ++k) {
        // Identifier and step are copied into the timer, since the caller's list is gone by the
        // time it fires. Three cards go at 0, 60 and 120 ms, and only the first gets quietly =
        // false, so the whole batch makes one sound.
        const QUuid id = ids[k];
        QTimer::singleShot(takeDownStep * k, this, [step, id, k] { step(id, k > 0); });
    }
}

void Line::clear(Deck deck) {
    // The cards are picked now and taken down over the following steps. A new card hung in the
    // meantime is not in the list and stays.
    QList<QUuid> ids;
    for (const Tolped& card : deck == Deck::notes ? notes() : items_)
        if (!card.falling && !card.pinned)
            ids.append(card.id);
    if (deck == Deck::notes)
        staggered(ids, [this](const QUuid& id, bool quietly) { removeNote(id, quietly); });
    else
        staggered(ids, [this](const QUuid& id, bool quietly) { takeDown(id, quietly); });
}

void Line::takeDown(const QUuid& id, bool quietly) {
    // A card whose file lies in the pictures folder takes that file to the Trash with it. Files
    // elsewhere belong to the user, so only the card goes.
    if (isInInbox(id))
        trash(id, quietly);
    else
        drop(id, quietly);
}

void Line::discardMissing() {
    QList<QUuid> ids;
    for (const Tolped& card : onLine()) {
        if (card.falling)
            continue;
        // One missing file out of several is enough to drop the card, while a card without files
        // never matches. Pinned cards are not spared here, unlike in prune().
        const QList<QUrl> urls = LineHistory::urlsOf(card.payload);
        if (std::any_of(urls.begin(), urls.end(),
                        [](const QUrl& url) { return !QFileInfo::exists(url.toLocalFile()); }))
            ids.append(card.id);
    }
    staggered(ids, [this](const QUuid& id, bool quietly) { drop(id, quietly); });
}

void Line::prune() {
    // Gathered first, because drop() changes items_ and emits itemsChanged(), which must not
    // happen while the loop is walking the list.
    QList<QUuid> gone;
    for (const Tolped& card : std::as_const(items_)) {
        // A pinned card is one the user asked to keep: a file moved away does not undo that.
        if (card.falling || card.pinned)
            continue;
        const std::optional<QUrl> url = card.url();
        if (url && !QFileInfo::exists(url->toLocalFile()))
            gone.append(card.id);
    }
    for (const QUuid& id : std::as_const(gone))
        drop(id, true);
}

bool Line::isInInbox(const QUuid& id) const {
    const qsizetype index = indexOf(id);
    // Without the picturesContain service no file counts as the app's own, so takeDown() drops the
    // card and leaves its file where it is.
    if (index < 0 || !services_.picturesContain)
        return false;
    const std::optional<QUrl> url = items_[index].url();
    return url && services_.picturesContain(LineHistory::cleanPath(*url));
}

bool Line::trash(const QUuid& id, bool quietly) {
    const qsizetype index = indexOf(id);
    if (index < 0 || !items_[index].url())
        return false;
    const QString path = LineHistory::cleanPath(*items_[index].url());
    if (history_.claimedPaths(id).contains(path)) {
        // Another card still shows this file: only this card comes down.
        if (!quietly)
            play(SoundEvent::remove);
        drop(id, true);
        return false;
    }
    // The file is moved before the card is dropped. If the move fails, the card stays on the line
    // and still leads to its file.
    QString error;
    if (!Trash::moveToTrash(path, &error)) {
        qCWarning(lineLog, "Could not trash %s: %s", qUtf8Printable(path), qUtf8Printable(error));
        if (!quietly)
            callIfSet(services_.beep);
        return false;
    }
    qCInfo(lineLog, "Trashed %s", qUtf8Printable(QFileInfo(path).fileName()));
    if (!quietly)
        play(SoundEvent::remove);
    // Dropped quietly because the removal sound, if wanted, was played just above.
    drop(id, true);
    return true;
}

// --- Card actions ---

const Tolped* Line::onLineCard(const QUuid& id) const {
    // Searches the showing deck, whereas indexOf() knows only clipboard cards. The pointer leads
    // into the deck's own list, so it must not be kept across a change of the cards.
    for (const Tolped& card : onLine())
        if (card.id == id)
            return &card;
    return nullptr;
}

bool Line::isPinned(const QUuid& id) const {
    const qsizetype index = indexOf(id);
    return index >= 0 && items_[index].pinned;
}

void Line::setPinned(const QUuid& id, bool pinned) {
    const qsizetype index = indexOf(id);
    // Notes are not in items_, so their identifiers end here. An unchanged value also returns
    // before any signal or save.
    if (index < 0 || items_[index].pinned == pinned)
        return;
    items_[index].pinned = pinned;
    emit itemsChanged();
    history_.save();
}

void Line::copy(const QUuid& id, std::optional<bool> formatted) { actions_.copy(id, formatted); }
std::optional<QString> Line::qrText(const QUuid& id) const { return actions_.qrText(id); }
void Line::copyQRCode(const QUuid& id) { actions_.copyQRCode(id); }
bool Line::paste(const QUuid& id) { return actions_.paste(id); }
void Line::reveal(const QUuid& id) { actions_.reveal(id); }
void Line::markup(const QUuid& id) { actions_.markup(id); }
bool Line::canMarkUp(const QUrl& url) { return LineCardActions::canMarkUp(url); }
void Line::saveToDesktop(const QUuid& id) { actions_.saveToDesktop(id); }
void Line::saveTextToDesktop(const QUuid& id) { actions_.saveTextToDesktop(id); }
void Line::discard(const QUuid& id, bool quietly) { actions_.discard(id, quietly); }

// --- Sounds ---

QString Line::soundName(SoundEvent event) {
    const QString key = QStringLiteral("sound.") + rawValue(event);
    const Defaults& defaults = Defaults::shared();
    // The type is tested rather than the text, because a stored empty name is a real choice of no
    // sound and must not fall through to the default.
    if (defaults.value(key).typeId() == QMetaType::QString)
        return defaults.stringValue(key);
    switch (event) {
    case SoundEvent::hang: return QStringLiteral("Tink");
    case SoundEvent::remove: return QStringLiteral("Pop");
    case SoundEvent::reminder: return QStringLiteral("Submarine");
    }
    return QString();
}

void Line::setSound(const QString& name, SoundEvent event) {
    Defaults::shared().set(QStringLiteral("sound.") + rawValue(event), name);
}

double Line::volume(SoundEvent event) {
    switch (event) {
    case SoundEvent::hang: return 0.35;
    case SoundEvent::remove: return 0.25;
    case SoundEvent::reminder: return 0.7;
    }
    return 0;
}

void Line::play(SoundEvent event) {
    const QString name = soundName(event);
    // The checks run left to right, so the service is called only when sounds are on and a name is
    // set. Its answer decides the log line: a sound that it could not play is logged as "off" too.
    const bool played = !Defaults::shared().boolValue(soundOffKey) && !name.isEmpty()
                        && services_.playSound
                        && services_.playSound(rawValue(event), name, volume(event));
    QuillaneLog::write(QStringLiteral("Sound ") + rawValue(event) + QStringLiteral(": ")
                       + (played ? name : QStringLiteral("off")));
}

// --- Notes ---

void Line::hang(const Note& note) {
    if (!notesKeeper_.hang(note))
        return;
    // setDeck() does nothing when the notes already show, so the offset is reset separately to
    // bring the new first card into view. Saving comes before noteHung(), whose listeners may
    // count on stored notes.
    setDeck(Deck::notes);
    setPanOffset(0);
    saveNotes();
    emit noteHung();
}
bool Line::rewrite(const QUuid& id, const Note& note) { return notesKeeper_.rewrite(id, note); }
void Line::tick(const QUuid& id, qsizetype row) { notesKeeper_.tick(id, row); }
void Line::removeNote(const QUuid& id, bool quietly) { notesKeeper_.removeNote(id, quietly); }
void Line::noteReminderArrived(const QUuid& id) { notesKeeper_.noteReminderArrived(id); }
void Line::acknowledgeReminder(const QUuid& id) { notesKeeper_.acknowledgeReminder(id); }
void Line::refreshRinging(const QDateTime& now) { notesKeeper_.refreshRinging(now); }
void Line::saveNotes() { notesKeeper_.saveNotes(); }

// --- Recognition ---

void Line::requestQRCodes(const QUuid& id, const QUrl& url, bool urgent) {
    // The answer may come after the line is destroyed or the card has gone. The QPointer covers
    // the first case, and the lookup by identifier in setQRCodes() the second. requestText() works
    // the same way.
    callIfSet(services_.scanQRCodes, url, urgent,
              [line = QPointer<Line>(this), id](QStringList codes) {
                  if (line)
                      line->setQRCodes(codes, id);
              });
}

void Line::requestText(const QUuid& id, const QUrl& url, bool urgent) {
    callIfSet(services_.scanText, url, urgent, [line = QPointer<Line>(this), id](QString text) {
        if (line)
            line->setText(text, id);
    });
}

void Line::setQRCodes(const QStringList& codes, const QUuid& id) {
    const qsizetype index = indexOf(id);
    // The first answer stands: once a card has codes, even an empty list, later ones are ignored.
    if (index < 0 || items_[index].qrcodes)
        return;
    items_[index].qrcodes = codes;
    emit itemsChanged();
    registerZoom();
    callIfSet(services_.refreshZoom, items_[index]);
    // Scheduled rather than saved at once, because restore() can start a scan for every picture
    // and each answer ends up here.
    history_.scheduleSave();
}

void Line::setText(const QString& text, const QUuid& id) {
    const qsizetype index = indexOf(id);
    if (index < 0 || items_[index].ocr)
        return;
    items_[index].ocr = text;
    emit itemsChanged();
    history_.scheduleSave();
}

void Line::registerZoom() { callIfSet(services_.registerZoom, items_); }

// --- The gust ---

void Line::scheduleGust() {
    // The upper bound of bounded() is exclusive, so the added 1 lets the full 16000 ms be drawn;
    // delays run from 7000 to 16000 ms.
    const auto delay = QRandomGenerator::global()->bounded(int(gustMinimum.count()),
                                                           int(gustMaximum.count()) + 1);
    gustTimer_.start(delay);
}

void Line::blowGust() {
    // An empty line or a card being dragged skips this gust, but the timer is armed again either
    // way, so gusts resume by themselves. gust_ is a counter so that the property has a new value
    // each time.
    if (!items_.isEmpty() && !draggingID_) {
        ++gust_;
        emit gustChanged();
    }
    scheduleGust();
}

// --- Filters ---

void Line::setDeck(Deck deck) {
    if (deck_ == deck)
        return;
    deck_ = deck;
    emit deckChanged();
    setPanOffset(0);
    Defaults::shared().set(LineFilters::deckKey, rawValue(deck));
    emit filterCollapsed();
    // Tests the search itself and not the query, unlike hang(): changing the deck closes even a
    // search with nothing typed in it.
    if (isSearching_)
        closeSearch();
}

void Line::setShowing(Filter filter) {
    if (showing_ == filter)
        return;
    showing_ = filter;
    emit showingChanged();
    setPanOffset(0);
    Defaults::shared().set(LineFilters::filterKey, rawValue(filter));
}

void Line::setShowingPinned(bool pinnedOnly) {
    if (showingPinned_ == pinnedOnly)
        return;
    showingPinned_ = pinnedOnly;
    emit showingPinnedChanged();
    Defaults::shared().set(LineFilters::pinnedOnlyKey, pinnedOnly);
    setPanOffset(0);
}

void Line::setShowingRecordings(bool recordingsOnly) {
    if (showingRecordings_ == recordingsOnly)
        return;
    showingRecordings_ = recordingsOnly;
    emit showingRecordingsChanged();
    Defaults::shared().set(LineFilters::recordingsOnlyKey, recordingsOnly);
    setPanOffset(0);
}

void Line::setShowingTints(std::set<NoteTintChoice> tints) {
    if (showingTints_ == tints)
        return;
    showingTints_ = std::move(tints);
    emit showingTintsChanged();
    LineFilters::saveNoteTints(showingTints_);
    setPanOffset(0);
}

void Line::setDateRange(std::optional<DateRange> range) {
    if (dateRange_ == range)
        return;
    dateRange_ = std::move(range);
    emit dateRangeChanged();
    setPanOffset(0);
    LineFilters::saveDateRange(dateRange_);
}

void Line::closeSearch() {
    // With a service installed, the closing is left to it entirely, and isSearching_ and query_
    // are not touched here.
    if (services_.closeSearch) {
        services_.closeSearch();
        return;
    }
    // No search window: close what it would have closed.
    setIsSearching(false);
    setQuery(QString());
}

bool Line::accepts(Filter filter, const Payload& payload) {
    return LineFilters::accepts(filter, payload);
}

bool Line::filterHidesSomething() const { return matching_.filterHidesSomething(); }
bool Line::narrows() const { return matching_.narrows(); }
QList<NoteTintChoice> Line::pillTints() const { return matching_.pillTints(); }
bool Line::hasRecordings() const { return matching_.hasRecordings(); }
bool Line::hasCards(Deck deck) const {
    return !(deck == Deck::notes ? notes() : items_).isEmpty();
}

void Line::pruneNoteFilters() { matching_.pruneNoteFilters(); }

// --- Paging ---

int Line::liveCount() const { return matching_.liveCount(); }
QList<Tolped> Line::matching() const { return matching_.matching(); }
int Line::matchingCount() const { return matching_.matchingCount(); }
QList<Tolped> Line::visibleItems(int fits) const { return matching_.visibleItems(fits); }
bool Line::centre(const QUuid& id, int fits) { return matching_.centre(id, fits); }
void Line::pan(int by, int fits) { matching_.pan(by, fits); }

// The offset is held by matching_, where panOffset() reads it back.
void Line::setPanOffset(int offset) { matching_.setPanOffset(offset); }

// --- Thumbnails ---

void Line::reloadThumbnail(const QUrl& url) {
    // Every card showing the file; a file that has gone keeps the thumbnail it had.
    for (const Tolped& card : std::as_const(items_))
        if (!card.falling && card.url() == url) {
            // Asked for even when the card already has a thumbnail, since the file's content has
            // changed. The mark stops wantThumbnail() from adding a second request while this one
            // runs.
            thumbsAsked_.insert(card.id);
            thumbnails_.request(card.id, url, true);
        }
}

void Line::wantThumbnail(const QUuid& id) {
    const qsizetype index = indexOf(id);
    // The mark stays when no picture comes back, so a file that yields none is not requested again
    // at every redraw.
    if (index < 0 || items_[index].thumb || thumbsAsked_.contains(id))
        return;
    if (const Payload::Image* image = items_[index].payload.asImage()) {
        thumbsAsked_.insert(id);
        thumbnails_.request(id, image->url, true);
    }
}

void Line::storeThumbnail(const QUuid& id, const QUrl& url, std::shared_ptr<const QImage> thumb, QSize size) {
    const qsizetype index = indexOf(id);
    // A result counts only if the card still hangs and still shows the file it was made from.
    if (index < 0 || items_[index].url() != url)
        return;
    // A result without a picture still brings the size. The card keeps the thumbnail it has, and
    // its mark in thumbsAsked_ stays.
    if (thumb) {
        items_[index].thumb = std::move(thumb);
        thumbsAsked_.remove(id); // a card that has its picture asks no more
    }
    items_[index].thumbSize = size;
    // Thumbnails restored at launch come in by the hundred: the views hear of them once.
    if (thumbsArriving_)
        return;
    thumbsArriving_ = true;
    // The first arrival posts one signal for the next turn of the event loop, and those before it
    // only set their data: 200 thumbnails in one turn give one itemsChanged(). The flag is cleared
    // before the signal, so that a result arriving during it posts a new one.
    QTimer::singleShot(0, this, [this] {
        thumbsArriving_ = false;
        emit itemsChanged();
    });
}

// --- Flags set by the shell and the views ---

void Line::setDraggingID(std::optional<QUuid> id) {
    // The early return, repeated in the setters below, keeps a view that writes back the value it
    // was just told from setting off another signal.
    if (draggingID_ == id)
        return;
    draggingID_ = id;
    emit draggingIDChanged();
}

void Line::setPressedID(std::optional<QUuid> id) {
    if (pressedID_ == id)
        return;
    pressedID_ = id;
    emit pressedIDChanged();
}

void Line::setRevealed(bool revealed) {
    if (revealed_ == revealed)
        return;
    revealed_ = revealed;
    emit revealedChanged();
}

void Line::setPropped(bool propped) {
    if (propped_ == propped)
        return;
    propped_ = propped;
    emit proppedChanged();
}

void Line::setShowsNoteMark(bool shows) {
    if (showsNoteMark_ == shows)
        return;
    // Held in memory only; unlike the filter setters, this one writes nothing to Defaults.
    showsNoteMark_ = shows;
    emit showsNoteMarkChanged();
}

void Line::setShowsPropMark(bool shows) {
    if (showsPropMark_ == shows)
        return;
    showsPropMark_ = shows;
    emit showsPropMarkChanged();
}

void Line::setHitRects(QHash<QUuid, QRectF> rects) {
    // The view may report its whole map again with nothing moved, and comparing first spares the
    // listeners those reports.
    if (rects == hitRects_)
        return;
    hitRects_ = std::move(rects);
    emit framesChanged();
}

void Line::replaceFrame(QRectF& frame, const QRectF& rect) {
    // The reference is to pagerRect_ or plusRect_ itself. Both the setters and the clear methods
    // in Line.h come through here, so clearing a rectangle that is already empty emits nothing.
    if (frame == rect)
        return;
    frame = rect;
    emit framesChanged();
}

void Line::setPagerRect(const QRectF& rect) {
    // isNull() is true when width and height are both 0. Such a report is ignored and the last
    // rectangle stays, so hiding the pager has to go through clearPagerRect(); the plus rectangle
    // below follows the same rule.
    if (!rect.isNull())
        replaceFrame(pagerRect_, rect);
}

void Line::setPlusRect(const QRectF& rect) {
    if (!rect.isNull())
        replaceFrame(plusRect_, rect);
}

void Line::setQuery(const QString& query) {
    // Compares the text as typed, so going from "ab" to "ab " still signals and returns to the
    // first page, although activeQuery() is the same for both.
    if (query_ == query)
        return;
    query_ = query;
    emit queryChanged();
    setPanOffset(0);
}

void Line::setIsSearching(bool searching) {
    if (isSearching_ == searching)
        return;
    // The query is left as it is; closeSearch() resets both when no service does the closing.
    isSearching_ = searching;
    emit isSearchingChanged();
}

// --- Helpers ---

qsizetype Line::indexOf(const QUuid& id) const {
    // A linear search of the clipboard deck that also finds falling cards, so callers for whom
    // that matters test the flag themselves. The index holds only until the list changes: hang()
    // puts cards in front and removeFallen() takes them out.
    for (qsizetype i = 0; i < items_.size(); ++i)
        if (items_[i].id == id)
            return i;
    return -1;
}

} // namespace quillane
