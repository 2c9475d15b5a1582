#include "core/Line.h"

#include "core/DesktopCopy.h"
#include "core/LineFilters.h"
#include "core/LinePaging.h"
#include "core/Localization.h"
#include "core/NoteRinging.h"
#include "core/NoteStore.h"
#include "core/NoteTintFilter.h"
#include "core/PayloadCard.h"
#include "core/QuillaneLog.h"
#include "core/RecordingStore.h"
#include "platform/ActiveWindow.h"
#include "platform/AppPaths.h"
#include "platform/Defaults.h"
#include "platform/NotificationBus.h"
#include "platform/SystemLog.h"
#include "platform/Trash.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>
#include <QRandomGenerator>

namespace quillane {

namespace {

template <typename Hook, typename... Args>
void callIfSet(const Hook& hook, Args&&... args) {
    if (hook)
        hook(std::forward<Args>(args)...);
}

} // namespace

// --- Raw names ---

QString Line::rawValue(Deck deck) {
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
    return QStringLiteral("all");
}

std::optional<Line::Filter> Line::filterFromRawValue(const QString& raw) {
    for (Filter filter : {Filter::all, Filter::text, Filter::link, Filter::colour, Filter::image,
                          Filter::file})
        if (rawValue(filter) == raw)
            return filter;
    return std::nullopt;
}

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
    : QObject(parent), services_(std::move(services)),
      thumbnails_([this](const QUuid& id, const QUrl& url, std::shared_ptr<const QImage> thumb) {
          storeThumbnail(id, url, std::move(thumb));
      }) {
    Defaults& defaults = Defaults::shared();
    deck_ = LineFilters::restoreDeck();
    showsNoteMark_ = !defaults.boolValue(QStringLiteral("ropeMark.off.note"));
    showsPropMark_ = !defaults.boolValue(QStringLiteral("ropeMark.off.prop"));
    showingPinned_ = defaults.boolValue(LineFilters::pinnedOnlyKey);
    showingRecordings_ = defaults.boolValue(LineFilters::recordingsOnlyKey);
    showingTints_ = LineFilters::restoreNoteTints();
    setShowing(LineFilters::restoreFilter());
    setDateRange(LineFilters::restoreDateRange());

    restore();
    restoreNotes();
    installMarkupSaveHook();

    gustTimer_.setSingleShot(true);
    connect(&gustTimer_, &QTimer::timeout, this, &Line::blowGust);
    scheduleGust();
}

Line::~Line() = default;

void Line::installMarkupSaveHook() {
    callIfSet(services_.setMarkupSaveHook, [line = QPointer<Line>(this)](const QUrl& url) {
        if (line)
            line->reloadThumbnail(url);
    });
}

void Line::restore() {
    const QList<Attic::Entry> kept = sweepNow();
    items_.reserve(kept.size());
    for (const Attic::Entry& entry : kept)
        items_.append(cardFor(entry));
    for (const Tolped& card : std::as_const(items_)) {
        const Payload::Image* image = card.payload.asImage();
        if (!image)
            continue;
        thumbnails_.request(card.id, image->url, false);
        if (!card.qrcodes)
            requestQRCodes(card.id, image->url, false);
        if (!card.ocr)
            requestText(card.id, image->url, false);
    }
    if (!items_.isEmpty())
        emit itemsChanged();
    registerZoom();
}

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

Attic::Entry Line::entryFor(const Tolped& card) {
    return Attic::Entry{card.payload, card.origin, card.id,      card.rich,
                        card.pinned,  card.qrcodes, card.ocr};
}

double Line::randomTilt() {
    return -maxTilt + 2 * maxTilt * QRandomGenerator::global()->generateDouble();
}

// --- The history ---

void Line::save() {
    QList<Attic::Entry> entries;
    entries.reserve(items_.size() + attic_.entries().size());
    QSet<QUuid> onTheLine;
    onTheLine.reserve(items_.size());
    for (const Tolped& card : std::as_const(items_)) {
        if (card.falling)
            continue;
        entries.append(entryFor(card));
        onTheLine.insert(card.id);
    }
    for (const Attic::Entry& stored : attic_.entries())
        if (!onTheLine.contains(stored.id))
            entries.append(stored);
    attic_.save(entries);
}

void Line::writeStores() {
    save();
    saveNotes();
}

void Line::reloadStores() {
    items_.clear();
    notes_.clear();
    emit itemsChanged();
    emit notesChanged();
    setPanOffset(0);
    restore();
    restoreNotes();
}

void Line::scheduleSave() {
    if (readSavePending_)
        return;
    readSavePending_ = true;
    QTimer::singleShot(recognitionSaveDelay, this, [this] {
        readSavePending_ = false;
        save();
    });
}

void Line::forget(const Payload& payload) {
    QList<Attic::Entry> rest = attic_.entries();
    const qsizetype removed =
        rest.removeIf([&](const Attic::Entry& entry) { return entry.payload == payload; });
    if (removed > 0)
        attic_.save(rest);
}

QList<Attic::Entry> Line::sweepNow() {
    const Attic::Loaded loaded = attic_.load();
    if (loaded.kept.isEmpty() && loaded.dropped.isEmpty())
        return {};
    if (!QFileInfo::exists(attic_.url()))
        return loaded.kept;

    // A picture that a kept entry or a card on the line still shows is never let go.
    QSet<QString> claimed = claimedPaths();
    QSet<QString> keeping;
    for (const Attic::Entry& entry : loaded.kept) {
        for (const QUrl& url : urlsOf(entry.payload))
            claimed.insert(cleanPath(url));
        if (const Payload::Image* image = entry.payload.asImage())
            keeping.insert(image->url.toLocalFile());
    }
    for (const Attic::Entry& entry : loaded.dropped)
        letGo(entry, claimed);
    // Expired cards still on the line would come back with its next save, their pictures gone.
    const QDateTime cutoff = Attic::cutoff(QDate::currentDate(), Attic::retentionDays());
    QList<QUuid> expired;
    for (const Tolped& card : std::as_const(items_)) {
        if (!card.pinned && !card.falling && card.origin.at < cutoff)
            expired.append(card.id);
    }
    for (const QUuid& id : expired)
        drop(id, true);
    for (const Tolped& card : std::as_const(items_))
        if (const Payload::Image* image = card.payload.asImage(); image && !card.falling)
            keeping.insert(image->url.toLocalFile());
    callIfSet(services_.sweepPictures, keeping);

    if (!loaded.kept.isEmpty())
        attic_.save(loaded.kept);
    return loaded.kept;
}

void Line::letGo(const Attic::Entry& entry, const QSet<QString>& claimed) {
    const Payload::Image* image = entry.payload.asImage();
    if (!image || !services_.picturesContain)
        return;
    const QString path = cleanPath(image->url);
    if (!services_.picturesContain(path) || !QFileInfo::exists(path) || claimed.contains(path))
        return;
    QString error;
    if (Trash::moveToTrash(path, &error))
        qCInfo(lineLog, "Let go %s — past %d days", qUtf8Printable(QFileInfo(path).fileName()),
               Attic::retentionDays());
    else
        qCWarning(lineLog, "Could not let go %s: %s", qUtf8Printable(path),
                  qUtf8Printable(error));
}

// --- Hanging and taking down ---

QUuid Line::hang(const Payload& payload, const Origin& origin, bool quietly, bool flying,
                 std::optional<RichText> rich) {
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
        card = std::move(*equal);
        items_.erase(equal);
        card.origin = origin;
        card.rich = std::move(rich);
    }
    const QUuid id = card.id;
    items_.prepend(std::move(card));
    emit itemsChanged();

    NotificationBus::shared().post(filterCollapsed);
    if (!activeQuery().isEmpty())
        closeSearch();
    setPanOffset(0);
    save();
    if (!quietly)
        play(SoundEvent::hang);
    if (const Payload::Image* image = payload.asImage(); image && isNew) {
        thumbnails_.request(id, image->url, true);
        requestQRCodes(id, image->url, true);
        requestText(id, image->url, true);
    }
    registerZoom();
    return id;
}

void Line::drop(const QUuid& id, bool quietly) {
    const qsizetype index = indexOf(id);
    if (index < 0 || items_[index].falling)
        return;
    forget(items_[index].payload);
    items_[index].falling = true;
    emit itemsChanged();
    hitRects_.remove(id);
    save();
    if (!quietly)
        play(SoundEvent::remove);
    QTimer::singleShot(fallDuration, this, [this, id] { removeFallen(id); });
}

void Line::removeFallen(const QUuid& id) {
    if (items_.removeIf([&](const Tolped& card) { return card.id == id; }) > 0)
        emit itemsChanged();
}

void Line::staggered(const QList<QUuid>& ids,
                     const std::function<void(const QUuid&, bool)>& step) {
    for (qsizetype k = 0; k < ids.size(); ++k) {
        const QUuid id = ids[k];
        QTimer::singleShot(takeDownStep * k, this, [step, id, k] { step(id, k > 0); });
    }
}

void Line::clear(Deck deck) {
    QList<QUuid> ids;
    for (const Tolped& card : deck == Deck::notes ? notes_ : items_)
        if (!card.falling && !card.pinned)
            ids.append(card.id);
    if (deck == Deck::notes)
        staggered(ids, [this](const QUuid& id, bool quietly) { removeNote(id, quietly); });
    else
        staggered(ids, [this](const QUuid& id, bool quietly) { takeDown(id, quietly); });
}

void Line::takeDown(const QUuid& id, bool quietly) {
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
        const QList<QUrl> urls = urlsOf(card.payload);
        if (std::any_of(urls.begin(), urls.end(),
                        [](const QUrl& url) { return !QFileInfo::exists(url.toLocalFile()); }))
            ids.append(card.id);
    }
    staggered(ids, [this](const QUuid& id, bool quietly) { drop(id, quietly); });
}

void Line::prune() {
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
    if (index < 0 || !services_.picturesContain)
        return false;
    const std::optional<QUrl> url = items_[index].url();
    return url && services_.picturesContain(cleanPath(*url));
}

bool Line::trash(const QUuid& id, bool quietly) {
    const qsizetype index = indexOf(id);
    if (index < 0 || !items_[index].url())
        return false;
    const QString path = cleanPath(*items_[index].url());
    if (claimedPaths(id).contains(path)) {
        // Another card still shows this file: only this card comes down.
        if (!quietly)
            play(SoundEvent::remove);
        drop(id, true);
        return false;
    }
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
    drop(id, true);
    return true;
}

// --- Card actions ---

const Tolped* Line::onLineCard(const QUuid& id) const {
    for (const Tolped& card : onLine())
        if (card.id == id)
            return &card;
    return nullptr;
}

void Line::copy(const QUuid& id, std::optional<bool> formatted) {
    const Tolped* card = onLineCard(id);
    if (!card)
        return;
    const bool withFormatting =
        formatted.value_or(Defaults::shared().boolValue(copyWithFormattingKey));
    if (services_.copyToPasteboard
        && !services_.copyToPasteboard(card->payload, card->rich, withFormatting))
        qCWarning(lineLog, "Could not put the card on the clipboard");
    markCopied(id);
}

std::optional<QString> Line::qrText(const QUuid& id) const {
    const Tolped* card = onLineCard(id);
    if (!card || !card->qrcodes || card->qrcodes->isEmpty())
        return std::nullopt;
    return card->qrcodes->first();
}

void Line::copyQRCode(const QUuid& id) {
    const std::optional<QString> code = qrText(id);
    if (!code)
        return;
    callIfSet(services_.copyToPasteboard, Payload::text(*code), std::nullopt, false);
    markCopied(id);
}

void Line::markCopied(const QUuid& id) {
    copiedID_ = id;
    emit copiedIDChanged();
    QTimer::singleShot(copiedMarkDuration, this, [this, id] {
        // A later copy of another card keeps its own mark.
        if (copiedID_ != id)
            return;
        copiedID_.reset();
        emit copiedIDChanged();
    });
}

bool Line::paste(const QUuid& id) {
    const Tolped* card = onLineCard(id);
    if (!card)
        return false;
    const bool isNote = card->payload.asNote() != nullptr;
    const bool sent = services_.pasteIntoFront && services_.pasteIntoFront(card->payload, card->rich);
    const std::optional<ActiveWindow::Front>& front = ActiveWindow::shared().front();
    const QString frontName = front && !front->name.isEmpty() ? front->name : QStringLiteral("none");
    QuillaneLog::write(QStringLiteral("Paste %1: sent=%2, front app: %3")
                           .arg(isNote ? QStringLiteral("note") : QStringLiteral("card"),
                                sent ? QStringLiteral("true") : QStringLiteral("false"),
                                frontName));
    if (sent)
        return true;
    copy(id);
    return false;
}

bool Line::isPinned(const QUuid& id) const {
    const qsizetype index = indexOf(id);
    return index >= 0 && items_[index].pinned;
}

void Line::setPinned(const QUuid& id, bool pinned) {
    const qsizetype index = indexOf(id);
    if (index < 0 || items_[index].pinned == pinned)
        return;
    items_[index].pinned = pinned;
    emit itemsChanged();
    save();
}

void Line::reveal(const QUuid& id) {
    const qsizetype index = indexOf(id);
    if (index < 0)
        return;
    if (const std::optional<QUrl> url = items_[index].url())
        callIfSet(services_.revealInFileManager, *url);
    else
        copy(id);
}

void Line::markup(const QUuid& id) {
    const qsizetype index = indexOf(id);
    const std::optional<QUrl> url = index < 0 ? std::nullopt : items_[index].url();
    if (!url || !canMarkUp(*url)) {
        copy(id);
        return;
    }
    if (PayloadCard::isImageFile(*url))
        callIfSet(services_.openInEditor, *url);
    else
        callIfSet(services_.openInViewer, *url);
}

bool Line::canMarkUp(const QUrl& url) {
    return PayloadCard::isImageFile(url)
           || QMimeDatabase().mimeTypeForFile(url.path(), QMimeDatabase::MatchExtension)
                  .inherits(QStringLiteral("application/pdf"));
}

void Line::saveToDesktop(const QUuid& id) {
    const qsizetype index = indexOf(id);
    const std::optional<QUrl> url = index < 0 ? std::nullopt : items_[index].url();
    if (!url)
        return;
    QString error;
    if (!DesktopCopy::copyFile(url->toLocalFile(), AppPaths::desktopFolder(), &error)) {
        qCWarning(lineLog, "Could not save to Desktop: %s", qUtf8Printable(error));
        callIfSet(services_.beep);
    }
}

void Line::saveTextToDesktop(const QUuid& id) {
    const Tolped* card = onLineCard(id);
    if (!card)
        return;
    const Payload::Text* text = card->payload.asText();
    const Payload::NoteCase* note = card->payload.asNote();
    if (!text && !note) {
        callIfSet(services_.beep);
        return;
    }
    QString error;
    if (!DesktopCopy::writeText(text ? text->text : note->note.text, AppPaths::desktopFolder(),
                                &error)) {
        qCWarning(lineLog, "Could not save the snippet to the Desktop: %s", qUtf8Printable(error));
        callIfSet(services_.beep);
    }
}

void Line::discard(const QUuid& id, bool quietly) {
    const Tolped* card = onLineCard(id);
    if (!card)
        return;
    if (!quietly && card->pinned) {
        confirmPinnedDiscard(*card);
        return;
    }
    if (card->payload.asNote()) {
        removeNote(id, quietly);
        return;
    }
    if (isInInbox(id))
        trash(id, quietly);
    else
        drop(id, quietly);
}

void Line::confirmPinnedDiscard(const Tolped& card) {
    // The question is modal: timers run meanwhile and may take the card off the list.
    const QUuid id = card.id;
    const LineServices::Question question{
        Localization::string(QStringLiteral("Delete this pinned card?")),
        pinnedDiscardText(card),
        Localization::string(QStringLiteral("Delete")),
        Localization::string(QStringLiteral("Keep them")),
    };
    if (services_.confirm && services_.confirm(question))
        discard(id, true);
}

QString Line::pinnedDiscardText(const Tolped& card) const {
    const std::optional<QUrl> url = card.url();
    if (url && services_.picturesContain && services_.picturesContain(cleanPath(*url)))
        return Localization::string(QStringLiteral(
            "The card is pinned — you asked to keep it. Its copy in the app's folder goes to the Trash with it."));
    if (card.payload.asNote())
        return Localization::string(QStringLiteral(
            "The note is pinned — you asked to keep it. A note taken down is gone for good."));
    return Localization::string(QStringLiteral(
        "The card is pinned — you asked to keep it. The original file is not touched."));
}

// --- Sounds ---

QString Line::soundName(SoundEvent event) {
    const QString key = QStringLiteral("sound.") + rawValue(event);
    const Defaults& defaults = Defaults::shared();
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
    const bool played = !Defaults::shared().boolValue(soundOffKey) && !name.isEmpty()
                        && services_.playSound
                        && services_.playSound(rawValue(event), name, volume(event));
    QuillaneLog::write(QStringLiteral("Sound ") + rawValue(event) + QStringLiteral(": ")
                       + (played ? name : QStringLiteral("off")));
}

// --- Notes ---

Tolped Line::noteCard(const QUuid& id, const Payload& payload, const Origin& origin) const {
    Tolped card;
    card.id = id;
    card.payload = payload;
    card.origin = origin;
    card.tilt = randomTilt();
    return card;
}

qsizetype Line::noteIndex(const QUuid& id) const {
    for (qsizetype i = 0; i < notes_.size(); ++i)
        if (notes_[i].id == id)
            return i;
    return -1;
}

const Note* Line::noteAt(qsizetype index) const {
    const Payload::NoteCase* note = notes_[index].payload.asNote();
    return note ? &note->note : nullptr;
}

void Line::replaceNote(qsizetype index, const Note& note, bool touch) {
    notes_[index].payload = Payload::note(note);
    if (touch)
        notes_[index].origin.at = QDateTime::currentDateTimeUtc();
    emit notesChanged();
}

void Line::setRinging(const QUuid& id, bool ringing) {
    const bool changed = ringing ? !ringingNoteIDs_.contains(id) : ringingNoteIDs_.remove(id);
    if (ringing && changed)
        ringingNoteIDs_.insert(id);
    if (changed)
        emit ringingNoteIDsChanged();
}

void Line::restoreNotes() {
    if (!notes_.isEmpty())
        return;
    for (const NoteStore::Entry& entry : NoteStore::shared().load())
        notes_.append(noteCard(entry.id, entry.payload, entry.origin));
    if (!notes_.isEmpty())
        emit notesChanged();

    const QDateTime now = QDateTime::currentDateTimeUtc();
    const bool pastChanged = settleNotes([&](const Note& note) {
        return NoteRinging::pastOneShot(note, now);
    });
    Defaults& defaults = Defaults::shared();
    const bool turnsSettled = !defaults.boolValue(reminderAnswersSettledKey)
                              && settleNotes([&](const Note& note) {
                                     return NoteRinging::settled(note, now);
                                 });
    if (turnsSettled)
        QuillaneLog::write(QStringLiteral("Reminder history settled: older turns taken as answered"));
    if (turnsSettled || pastChanged)
        saveNotes();
    if (!defaults.boolValue(reminderAnswersSettledKey))
        defaults.set(reminderAnswersSettledKey, true);
    pruneNoteFilters();
}

bool Line::settleNotes(const std::function<std::optional<Note>(const Note&)>& change) {
    bool changed = false;
    for (qsizetype i = 0; i < notes_.size(); ++i) {
        const Note* note = noteAt(i);
        if (!note)
            continue;
        if (const std::optional<Note> settled = change(*note)) {
            notes_[i].payload = Payload::note(*settled);
            changed = true;
        }
    }
    if (changed)
        emit notesChanged();
    return changed;
}

void Line::saveNotes() {
    QList<NoteStore::Entry> entries;
    QList<std::pair<QUuid, Note>> reminders;
    for (const Tolped& card : std::as_const(notes_)) {
        if (card.falling)
            continue;
        entries.append({card.payload, card.origin, card.id});
        if (const Payload::NoteCase* note = card.payload.asNote())
            reminders.append({card.id, note->note});
    }
    NoteStore::shared().save(entries);
    callIfSet(services_.reconcileReminders, reminders);
    refreshRinging(QDateTime::currentDateTimeUtc());
    pruneNoteFilters();
}

void Line::hang(const Note& note) {
    if (note.isBlank())
        return;
    notes_.prepend(noteCard(QUuid::createUuid(), Payload::note(note),
                            Origin(std::nullopt, QDateTime::currentDateTimeUtc())));
    emit notesChanged();
    setDeck(Deck::notes);
    setPanOffset(0);
    saveNotes();
    NotificationBus::shared().post(noteHung);
}

void Line::rewrite(const QUuid& id, const Note& note) {
    const qsizetype index = noteIndex(id);
    if (index < 0)
        return;
    replaceNote(index, note, true);
    if (!note.remindAt)
        setRinging(id, false);
    saveNotes();
}

void Line::tick(const QUuid& id, qsizetype row) {
    const qsizetype index = noteIndex(id);
    const Note* note = index < 0 ? nullptr : noteAt(index);
    if (!note)
        return;
    const std::optional<Note> toggled = note->toggling(row);
    if (!toggled)
        return;
    replaceNote(index, *toggled, true);
    saveNotes();
}

void Line::removeNote(const QUuid& id, bool quietly) {
    const qsizetype index = noteIndex(id);
    if (index < 0 || notes_[index].falling)
        return;
    notes_[index].falling = true;
    hitRects_.remove(id);
    const Note* note = noteAt(index);
    const std::optional<Note::Recording> recording = note ? note->recording : std::nullopt;
    emit notesChanged();
    if (recording)
        discardRecording(*recording);
    setRinging(id, false);
    saveNotes();
    if (!quietly)
        play(SoundEvent::remove);
    QTimer::singleShot(fallDuration, this, [this, id] { removeFallenNote(id); });
}

void Line::discardRecording(const Note::Recording& recording) {
    const QString& name = recording.name;
    if (services_.playingRecording && services_.playingRecording() == name)
        callIfSet(services_.stopPlayer);
    // Only a name of the recorder's own form is deleted, inside the recordings folder.
    RecordingStore::discard(name);
}

void Line::removeFallenNote(const QUuid& id) {
    if (notes_.removeIf([&](const Tolped& card) { return card.id == id; }) > 0)
        emit notesChanged();
}

void Line::noteReminderArrived(const QUuid& id) {
    const qsizetype index = noteIndex(id);
    const Note* note = index < 0 ? nullptr : noteAt(index);
    if (!note)
        return;
    if (!note->remindRule) {
        Note fired = *note;
        fired.remindFired = true;
        replaceNote(index, fired, false);
    }
    setRinging(id, true);
    play(SoundEvent::reminder);
    saveNotes();
}

void Line::acknowledgeReminder(const QUuid& id) {
    setRinging(id, false);
    const qsizetype index = noteIndex(id);
    const Note* note = index < 0 ? nullptr : noteAt(index);
    if (!note)
        return;
    const std::optional<Note> answered =
        NoteRinging::answered(*note, QDateTime::currentDateTimeUtc());
    if (!answered)
        return;
    replaceNote(index, *answered, false);
    QuillaneLog::write(QStringLiteral("Reminder answered: ")
                       + id.toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(" for ")
                       + NoteRinging::describe(*answered->remindAcked));
    saveNotes();
}

void Line::refreshRinging(const QDateTime& now) {
    const QSet<QUuid> ringing = NoteRinging::ringing(notes_, ringingNoteIDs_, now);
    if (ringing == ringingNoteIDs_)
        return;
    ringingNoteIDs_ = ringing;
    emit ringingNoteIDsChanged();
    QuillaneLog::write(QStringLiteral("Reminders ringing: %1").arg(ringing.size()));
}

// --- Recognition ---

void Line::requestQRCodes(const QUuid& id, const QUrl& url, bool urgent) {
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
    if (index < 0 || items_[index].qrcodes)
        return;
    items_[index].qrcodes = codes;
    emit itemsChanged();
    registerZoom();
    callIfSet(services_.refreshZoom, items_[index]);
    scheduleSave();
}

void Line::setText(const QString& text, const QUuid& id) {
    const qsizetype index = indexOf(id);
    if (index < 0 || items_[index].ocr)
        return;
    items_[index].ocr = text;
    emit itemsChanged();
    scheduleSave();
}

void Line::registerZoom() { callIfSet(services_.registerZoom, items_); }

// --- The gust ---

void Line::scheduleGust() {
    const auto delay = QRandomGenerator::global()->bounded(int(gustMinimum.count()),
                                                           int(gustMaximum.count()) + 1);
    gustTimer_.start(delay);
}

void Line::blowGust() {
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
    NotificationBus::shared().post(filterCollapsed);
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

bool Line::passesNoteFilters(const Tolped& card) const {
    if (!showingTints_.empty() && !showingTints_.contains(LineFilters::tintChoice(card)))
        return false;
    return !showingRecordings_ || LineFilters::hasRecording(card);
}

bool Line::passesClipboardFilters(const Tolped& card, const QString& foldedQuery) const {
    if (showingPinned_ && !card.pinned)
        return false;
    if (showing_ != Filter::all && !LineFilters::accepts(showing_, card.payload))
        return false;
    if (dateRange_ && !dateRange_->contains(card.origin.at))
        return false;
    return foldedQuery.isEmpty() || searchStrings_.matches(card, foldedQuery);
}

bool Line::filterHidesSomething() const {
    if (deck_ == Deck::notes || showing_ == Filter::all)
        return false;
    return matching().size() != liveCount();
}

bool Line::narrows() const {
    if (deck_ == Deck::notes)
        return showingRecordings_ || !showingTints_.empty();
    return filterHidesSomething() || !activeQuery().isEmpty() || dateRange_ || showingPinned_;
}

QList<NoteTintChoice> Line::pillTints() const {
    QList<std::optional<NoteTint>> tints;
    for (const Tolped& card : notes_) {
        if (card.falling)
            continue;
        const Payload::NoteCase* note = card.payload.asNote();
        tints.append(note ? note->note.tint : std::nullopt);
    }
    const QList<NoteTintChoice> choices = NoteTintFilter::available(tints);
    return choices.size() > 1 ? choices : QList<NoteTintChoice>{};
}

bool Line::hasRecordings() const {
    return std::any_of(notes_.begin(), notes_.end(), [](const Tolped& card) {
        return !card.falling && LineFilters::hasRecording(card);
    });
}

bool Line::hasCards(Deck deck) const {
    return !(deck == Deck::notes ? notes_ : items_).isEmpty();
}

void Line::pruneNoteFilters() {
    std::set<NoteTintChoice> present;
    for (const Tolped& card : notes_)
        if (!card.falling)
            present.insert(LineFilters::tintChoice(card));
    if (present.size() < 2 && !showingTints_.empty())
        setShowingTints({});
    if (!hasRecordings() && showingRecordings_)
        setShowingRecordings(false);
}

// --- Paging ---

int Line::liveCount() const {
    const QList<Tolped>& cards = onLine();
    return int(std::count_if(cards.begin(), cards.end(),
                             [](const Tolped& card) { return !card.falling; }));
}

QList<Tolped> Line::matching() const {
    QList<Tolped> cards;
    cards.reserve(onLine().size());
    if (deck_ == Deck::notes) {
        for (const Tolped& card : notes_)
            if (!card.falling && passesNoteFilters(card))
                cards.append(card);
        return cards;
    }
    const QString query = activeQuery();
    const QString foldedQuery = query.isEmpty() ? QString() : Tolped::folded(query);
    for (const Tolped& card : items_)
        if (!card.falling && passesClipboardFilters(card, foldedQuery))
            cards.append(card);
    // The folded strings are kept while a search goes on, for the cards still on the line.
    if (foldedQuery.isEmpty())
        searchStrings_.clear();
    else
        searchStrings_.keepOnly(items_);
    return cards;
}

QList<Tolped> Line::visibleItems(int fits) const {
    const QList<Tolped> cards = matching();
    const int start = LinePaging::pageStart(panOffset_, int(cards.size()), fits);
    return cards.mid(start, std::max(fits, 1));
}

bool Line::centre(const QUuid& id, int fits) {
    const QList<Tolped> cards = matching();
    const auto found = std::find_if(cards.begin(), cards.end(),
                                    [&](const Tolped& card) { return card.id == id; });
    if (found == cards.end())
        return false;
    const std::optional<int> offset = LinePaging::centredOffset(
        panOffset_, int(found - cards.begin()), int(cards.size()), fits);
    if (!offset)
        return false;
    setPanOffset(*offset);
    return true;
}

void Line::pan(int by, int fits) {
    panOffset_ = LinePaging::panned(panOffset_, by, int(matching().size()), fits);
    emit panOffsetChanged();
}

void Line::setPanOffset(int offset) {
    if (panOffset_ == offset)
        return;
    panOffset_ = offset;
    emit panOffsetChanged();
}

// --- Thumbnails ---

void Line::reloadThumbnail(const QUrl& url) {
    // Every card showing the file; a file that has gone keeps the thumbnail it had.
    for (const Tolped& card : std::as_const(items_))
        if (!card.falling && card.url() == url)
            thumbnails_.request(card.id, url, true);
}

void Line::storeThumbnail(const QUuid& id, const QUrl& url, std::shared_ptr<const QImage> thumb) {
    const qsizetype index = indexOf(id);
    if (index < 0 || items_[index].url() != url)
        return;
    items_[index].thumb = std::move(thumb);
    emit itemsChanged();
}

// --- Flags set by the shell and the views ---

void Line::setDraggingID(std::optional<QUuid> id) {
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
    if (rects == hitRects_)
        return;
    hitRects_ = std::move(rects);
    emit framesChanged();
}

void Line::replaceFrame(QRectF& frame, const QRectF& rect) {
    if (frame == rect)
        return;
    frame = rect;
    emit framesChanged();
}

void Line::setPagerRect(const QRectF& rect) {
    if (!rect.isNull())
        replaceFrame(pagerRect_, rect);
}

void Line::setPlusRect(const QRectF& rect) {
    if (!rect.isNull())
        replaceFrame(plusRect_, rect);
}

void Line::setQuery(const QString& query) {
    if (query_ == query)
        return;
    query_ = query;
    emit queryChanged();
    setPanOffset(0);
}

void Line::setIsSearching(bool searching) {
    if (isSearching_ == searching)
        return;
    isSearching_ = searching;
    emit isSearchingChanged();
}

// --- Helpers ---

qsizetype Line::indexOf(const QUuid& id) const {
    for (qsizetype i = 0; i < items_.size(); ++i)
        if (items_[i].id == id)
            return i;
    return -1;
}

QList<QUrl> Line::urlsOf(const Payload& payload) {
    if (const Payload::Image* image = payload.asImage())
        return {image->url};
    if (const Payload::File* file = payload.asFile())
        return file->urls;
    return {};
}

QString Line::cleanPath(const QUrl& url) { return QDir::cleanPath(url.toLocalFile()); }

QSet<QString> Line::claimedPaths(const std::optional<QUuid>& except) const {
    QSet<QString> paths;
    for (const Tolped& card : std::as_const(items_)) {
        if (card.falling || card.id == except)
            continue;
        for (const QUrl& url : urlsOf(card.payload))
            paths.insert(cleanPath(url));
    }
    return paths;
}

} // namespace quillane
