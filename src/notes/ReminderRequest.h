#pragma once

#include "core/Note.h"
#include "notes/ReminderTrigger.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUuid>
#include <optional>

namespace quillane {

// One pending reminder notification: what it shows and when. Its identifier names the note
// and the reminder's schedule, "note.<32 hex digits>.<signature>", so a new time or rule makes
// a new request while a new text only replaces the content.
struct ReminderRequest {
    QString identifier;
    QString title;
    QString body;
    ReminderTrigger trigger;
    // Turns of the trigger after this moment have not been shown yet.
    QDateTime since;

    bool operator==(const ReminderRequest&) const = default;

    static constexpr qsizetype bodyLimit = 120;

    // The request for a note's turn.
    static ReminderRequest make(const QUuid& id, const Note& note, const QDateTime& turn);

    // "s.<seconds since 1970>", "d.<h>.<m>", "w.<weekday>.<h>.<m>" or "m.<day>.<h>.<m>", read
    // from remindAt in the current time zone; empty without remindAt.
    static QString signature(const Note& note);
    static QString identifierOf(const QUuid& id, const Note& note);
    // The note named by a request identifier; nothing when it names none.
    static std::optional<QUuid> noteID(const QString& identifier);
    // True for the request of a one-shot reminder.
    static bool isOneShot(const QString& identifier);

    // The title line without its bold marks, else "Reminder".
    static QString titleOf(const Note& note);
    // The other lines' texts, empty ones left out, joined by " · " and cut to 120 characters.
    static QString bodyOf(const Note& note);
    // Dated for the first turn, repeating on remindAt's own fields for every later turn.
    static ReminderTrigger triggerFor(const Note& note, const QDateTime& turn);

    QJsonObject toJson() const;
    // Throws DecodeError for a shape it does not know.
    static ReminderRequest fromJson(const QJsonValue& json);
};

} // namespace quillane
