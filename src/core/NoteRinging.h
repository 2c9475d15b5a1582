#pragma once

#include "core/Note.h"
#include "core/Tolped.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QUuid>
#include <optional>

namespace quillane {

// The reminder arithmetic of the notes deck: which notes ring, which turns count as answered.
class NoteRinging {
public:
    // A one-shot reminder that came due unseen is simply past: the note marked fired, or
    // nothing when the note has no such reminder.
    static std::optional<Note> pastOneShot(const Note& note, const QDateTime& now);

    // The one-time settling of old turns: a repeating note never answered takes its latest
    // turn as answered when that turn fell on an earlier local day than now. Nothing when
    // the note stays as it is.
    static std::optional<Note> settled(const Note& note, const QDateTime& now);

    // The note with its latest turn answered; nothing for a one-shot note, a note without a
    // turn yet, or a turn answered already.
    static std::optional<Note> answered(const Note& note, const QDateTime& now);

    // Whether a repeating note's latest turn is later than the turn last answered.
    static bool hasUnansweredTurn(const Note& note, const QDateTime& now);

    // The ringing set after a refresh: the current members still live with a reminder, and
    // every live repeating note with an unanswered turn.
    static QSet<QUuid> ringing(const QList<Tolped>& notes, const QSet<QUuid>& current,
                               const QDateTime& now);

    // "2024-05-01 08:00:00 +0000".
    static QString describe(const QDateTime& date);
};

} // namespace quillane
