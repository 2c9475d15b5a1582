#pragma once

#include "core/Note.h"
#include "core/SaveRetry.h"
#include "core/Tolped.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QUuid>
#include <functional>
#include <optional>

namespace quillane {

class Line;

// The notes deck of the `Line`: its cards, hanging, rewriting and taking down notes, storing
// them in "Notes.json", and which of them ring for their reminders. The signals stay the
// `Line`'s, so that every view listens to one model; what the deck shows and where the line
// is paged are the `Line`'s too.
class LineNotes {
public:
    explicit LineNotes(Line& line);

    const QList<Tolped>& cards() const { return notes_; }
    const QSet<QUuid>& ringingIDs() const { return ringingIDs_; }

    // Puts a note that is not blank first in the deck; false for a blank one.
    bool hang(const Note& note);
    bool rewrite(const QUuid& id, const Note& note);
    void tick(const QUuid& id, qsizetype row);
    void removeNote(const QUuid& id, bool quietly);
    void noteReminderArrived(const QUuid& id);
    void acknowledgeReminder(const QUuid& id);
    void refreshRinging(const QDateTime& now);
    void saveNotes();
    void restoreNotes();
    // Lets go of every card, to take up "Notes.json" again.
    void forgetCards();
    // The tries again of a save of the notes that failed.
    const SaveRetry& saveRetry() const { return retry_; }

private:
    // Hands the live note cards to the store writer for "Notes.json"; the outcome goes to the
    // retry when it comes.
    void writeNotes();
    // Applies the change to every note it gives a changed note for; true when any changed.
    bool settleNotes(const std::function<std::optional<Note>(const Note&)>& change);
    Tolped noteCard(const QUuid& id, const Payload& payload, const Origin& origin) const;
    qsizetype noteIndex(const QUuid& id) const;
    const Note* noteAt(qsizetype index) const;
    void replaceNote(qsizetype index, const Note& note, bool touch);
    void setRinging(const QUuid& id, bool ringing);
    void discardRecording(const Note::Recording& recording);
    void removeFallenNote(const QUuid& id);

    Line& line_;
    QList<Tolped> notes_;
    QSet<QUuid> ringingIDs_;
    SaveRetry retry_;
};

} // namespace quillane
