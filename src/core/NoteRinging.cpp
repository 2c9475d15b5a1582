/*
 * Decides from a note's reminder fields and a given `now` what has passed, what is answered and
 * what rings. Nothing is changed in place: the functions that alter a note return a changed copy,
 * or nothing when there is no change, and storing it is left to the caller. Repeating notes are
 * judged by comparing their latest turn with `remindAcked`.
 */
#include "core/NoteRinging.h"

namespace quillane {

namespace {

const Note* noteOf(const Tolped& card) {
    const Payload::NoteCase* note = card.payload.asNote();
    return note ? &note->note : nullptr;
}

} // namespace

std::optional<Note> NoteRinging::pastOneShot(const Note& note, const QDateTime& now) {
    // A reminder due exactly at `now` already counts as past.
    if (note.remindFired || note.remindRule || !note.remindAt || *note.remindAt > now)
        return std::nullopt;
    Note fired = note;
    fired.remindFired = true;
    return fired;
}

std::optional<Note> NoteRinging::settled(const Note& note, const QDateTime& now) {
    if (!note.remindRule || note.remindAcked)
        return std::nullopt;
    const std::optional<QDateTime> turn = note.lastOccurrence(now);
    // A turn from today stays unanswered, so `hasUnansweredTurn` still reports it and the note can
    // ring.
    if (!turn || turn->toLocalTime().date() == now.toLocalTime().date())
        return std::nullopt;
    Note taken = note;
    taken.remindAcked = *turn;
    return taken;
}

std::optional<Note> NoteRinging::answered(const Note& note, const QDateTime& now) {
    if (!note.remindRule)
        return std::nullopt;
    const std::optional<QDateTime> turn = note.lastOccurrence(now);
    if (!turn || (note.remindAcked && *note.remindAcked >= *turn))
        return std::nullopt;
    Note taken = note;
    taken.remindAcked = *turn;
    return taken;
}

bool NoteRinging::hasUnansweredTurn(const Note& note, const QDateTime& now) {
    if (!note.remindRule)
        return false;
    const std::optional<QDateTime> turn = note.lastOccurrence(now);
    return turn && (!note.remindAcked || *note.remindAcked < *turn);
}

QSet<QUuid> NoteRinging::ringing(const QList<Tolped>& notes, const QSet<QUuid>& current,
                                 const QDateTime& now) {
    QSet<QUuid> next;
    for (const Tolped& card : notes) {
        const Note* note = noteOf(card);
        if (card.falling || !note || !note->remindAt)
            continue;
        // One-shot notes stay in the set only through `current`; a refresh by itself adds none.
        if (current.contains(card.id) || hasUnansweredTurn(*note, now))
            next.insert(card.id);
    }
    return next;
}

QString NoteRinging::describe(const QDateTime& date) {
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}

} // namespace quillane
