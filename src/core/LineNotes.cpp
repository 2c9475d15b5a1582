/*
 * Keeps the note cards in memory and carries their changes to the store, the reminders and the
 * line's signals. An edit changes notes_ first and signals through the line; saveNotes then writes
 * the live cards, reconciles the reminders, works out the ringing set and prunes the filters.
 * Hanging a note stops after the signal and does not save. A removed card stays in notes_, marked
 * as falling, until a timer drops it, and saving and reconciling pass over it meanwhile.
 */
#include "core/LineNotes.h"
#include "core/CallIfSet.h"

#include "core/Line.h"
#include "core/NoteRinging.h"
#include "core/NoteStore.h"
#include "core/QuillaneLog.h"
#include "core/RecordingStore.h"
#include "platform/Defaults.h"

#include <QTimer>

namespace quillane {

// The retry's action captures this, so the object must stay where it was built. It calls
// writeNotes and not saveNotes, so another try at the write does not reconcile the reminders
// again.
LineNotes::LineNotes(Line& line)
    : line_(line), retry_(QStringLiteral("notes"), [this] { writeNotes(); }) {}

Tolped LineNotes::noteCard(const QUuid& id, const Payload& payload, const Origin& origin) const {
    Tolped card;
    card.id = id;
    card.payload = payload;
    card.origin = origin;
    card.tilt = Line::randomTilt();
    return card;
}

qsizetype LineNotes::noteIndex(const QUuid& id) const {
    for (qsizetype i = 0; i < notes_.size(); ++i)
        if (notes_[i].id == id)
            return i;
    return -1;
}

// The pointer leads into notes_ and holds only until that payload is replaced or the list changes.
// The index must be valid: callers check for the -1 of noteIndex first.
const Note* LineNotes::noteAt(qsizetype index) const {
    const Payload::NoteCase* note = notes_[index].payload.asNote();
    return note ? &note->note : nullptr;
}

// With touch the card's time moves to now. The reminder methods pass false, so a reminder that
// goes off or is answered leaves that time alone.
void LineNotes::replaceNote(qsizetype index, const Note& note, bool touch) {
    notes_[index].payload = Payload::note(note);
    if (touch)
        notes_[index].origin.at = QDateTime::currentDateTimeUtc();
    emit line_.notesChanged();
}

void LineNotes::setRinging(const QUuid& id, bool ringing) {
    // QSet::remove tells whether the identifier was there, so both directions signal only on a
    // real change.
    const bool changed = ringing ? !ringingIDs_.contains(id) : ringingIDs_.remove(id);
    if (ringing && changed)
        ringingIDs_.insert(id);
    if (changed)
        emit line_.ringingNoteIDsChanged();
}

void LineNotes::forgetCards() { notes_.clear(); }

void LineNotes::restoreNotes() {
    // A deck that still has cards is not loaded over; forgetCards has to empty it first.
    if (!notes_.isEmpty())
        return;
    for (const NoteStore::Entry& entry : NoteStore::shared().load())
        notes_.append(noteCard(entry.id, entry.payload, entry.origin));
    if (!notes_.isEmpty())
        emit line_.notesChanged();

    const QDateTime now = QDateTime::currentDateTimeUtc();
    const bool pastChanged = settleNotes([&](const Note& note) {
        return NoteRinging::pastOneShot(note, now);
    });
    Defaults& defaults = Defaults::shared();
    // The order of the two conditions matters: once the key is set, settleNotes is not called at
    // all, while the pass for past one-shot reminders above runs on each load.
    const bool turnsSettled = !defaults.boolValue(Line::reminderAnswersSettledKey)
                              && settleNotes([&](const Note& note) {
                                     return NoteRinging::settled(note, now);
                                 });
    if (turnsSettled)
        QuillaneLog::write(QStringLiteral("Reminder history settled: older turns taken as answered"));
    if (turnsSettled || pastChanged)
        saveNotes();
    // Set even when no note needed settling, so that later loads skip the pass.
    if (!defaults.boolValue(Line::reminderAnswersSettledKey))
        defaults.set(Line::reminderAnswersSettledKey, true);
    // saveNotes prunes too, but it is not called when neither pass changed a note.
    line_.pruneNoteFilters();
}

bool LineNotes::settleNotes(const std::function<std::optional<Note>(const Note&)>& change) {
    bool changed = false;
    for (qsizetype i = 0; i < notes_.size(); ++i) {
        const Note* note = noteAt(i);
        if (!note)
            continue;
        if (const std::optional<Note> settled = change(*note)) {
            // Assigned directly instead of through replaceNote, so that a whole pass gives one
            // notesChanged however many notes it alters.
            notes_[i].payload = Payload::note(*settled);
            changed = true;
        }
    }
    if (changed)
        emit line_.notesChanged();
    return changed;
}

void LineNotes::writeNotes() {
    QList<NoteStore::Entry> entries;
    for (const Tolped& card : std::as_const(notes_))
        if (!card.falling)
            entries.append({card.payload, card.origin, card.id});
    NoteStore::shared().saveInBackground(entries, &retry_, [this](bool written) { retry_.saved(written); });
}

void LineNotes::saveNotes() {
    // A failed write leaves the notes on the line; the retry writes what is current then.
    writeNotes();
    QList<std::pair<QUuid, Note>> reminders;
    for (const Tolped& card : std::as_const(notes_))
        if (const Payload::NoteCase* note = card.payload.asNote(); note && !card.falling)
            reminders.append({card.id, note->note});
    callIfSet(line_.services().reconcileReminders, reminders);
    // The new ringing set is worked out from the notes and the present set, which is why callers
    // use setRinging before they save.
    refreshRinging(QDateTime::currentDateTimeUtc());
    line_.pruneNoteFilters();
}

bool LineNotes::hang(const Note& note) {
    if (note.isBlank())
        return false;
    notes_.prepend(noteCard(QUuid::createUuid(), Payload::note(note),
                            Origin(std::nullopt, QDateTime::currentDateTimeUtc())));
    emit line_.notesChanged();
    return true;
}

bool LineNotes::rewrite(const QUuid& id, const Note& note) {
    const qsizetype index = noteIndex(id);
    if (index < 0)
        return false;
    replaceNote(index, note, true);
    // Without a reminder time there is nothing left to ring for.
    if (!note.remindAt)
        setRinging(id, false);
    saveNotes();
    return true;
}

void LineNotes::tick(const QUuid& id, qsizetype row) {
    const qsizetype index = noteIndex(id);
    const Note* note = index < 0 ? nullptr : noteAt(index);
    if (!note)
        return;
    const std::optional<Note> toggled = note->toggling(row);
    // When toggling gives nothing for the row, the card, its time and the store all stay as they
    // were.
    if (!toggled)
        return;
    replaceNote(index, *toggled, true);
    saveNotes();
}

void LineNotes::removeNote(const QUuid& id, bool quietly) {
    const qsizetype index = noteIndex(id);
    // A card already falling is left alone, so a second call starts no second timer and plays no
    // second sound.
    if (index < 0 || notes_[index].falling)
        return;
    // Marked before the signal and the save, so the note is gone from the store at once while its
    // card is still there to fall.
    notes_[index].falling = true;
    line_.forgetHitRect(id);
    const Note* note = noteAt(index);
    // Copied out because the note pointer leads into notes_, which a listener to notesChanged may
    // alter.
    const std::optional<Note::Recording> recording = note ? note->recording : std::nullopt;
    emit line_.notesChanged();
    if (recording)
        discardRecording(*recording);
    setRinging(id, false);
    saveNotes();
    if (!quietly)
        line_.play(Line::SoundEvent::remove);
    // The timer carries the identifier, not the index: a note hung during the fall goes in front
    // and moves index 2 to 3. With the line as context, the call is dropped if the line is
    // destroyed first.
    QTimer::singleShot(Line::fallDuration, &line_, [this, id] { removeFallenNote(id); });
}

void LineNotes::discardRecording(const Note::Recording& recording) {
    const QString& name = recording.name;
    // The question is checked before it is asked, since calling an empty std::function throws. The
    // player is stopped before its file is discarded.
    if (line_.services().playingRecording && line_.services().playingRecording() == name)
        callIfSet(line_.services().stopPlayer);
    // Only a name of the recorder's own form is deleted, inside the recordings folder.
    RecordingStore::discard(name);
}

void LineNotes::removeFallenNote(const QUuid& id) {
    // If forgetCards has emptied the deck in the meantime, nothing is removed and nothing is
    // signalled.
    if (notes_.removeIf([&](const Tolped& card) { return card.id == id; }) > 0)
        emit line_.notesChanged();
}

void LineNotes::noteReminderArrived(const QUuid& id) {
    const qsizetype index = noteIndex(id);
    const Note* note = index < 0 ? nullptr : noteAt(index);
    if (!note)
        return;
    if (!note->remindRule) {
        // A note with a remindRule is not marked as fired. The change is made on a copy, because
        // replaceNote overwrites the payload that the pointer leads into.
        Note fired = *note;
        fired.remindFired = true;
        replaceNote(index, fired, false);
    }
    setRinging(id, true);
    line_.play(Line::SoundEvent::reminder);
    saveNotes();
}

void LineNotes::acknowledgeReminder(const QUuid& id) {
    // Ringing stops before the lookups, so it ends even when the card is gone or there is nothing
    // to answer.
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

void LineNotes::refreshRinging(const QDateTime& now) {
    const QSet<QUuid> ringing = NoteRinging::ringing(notes_, ringingIDs_, now);
    if (ringing == ringingIDs_)
        return;
    // The set is replaced whole, with one signal for all the notes that start or stop ringing.
    ringingIDs_ = ringing;
    emit line_.ringingNoteIDsChanged();
    QuillaneLog::write(QStringLiteral("Reminders ringing: %1").arg(ringing.size()));
}

} // namespace quillane
