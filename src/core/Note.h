#pragma once

#include "core/NoteItem.h"
#include "core/NoteTint.h"

#include <QDateTime>
#include <QTimeZone>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace quillane {

// One note of the notes deck. Its text is the single source of its content: lines, marks,
// title and bold runs are derived from it whenever they are asked for.
struct Note {
    enum class RepeatRule { daily, weekly, monthly };
    static constexpr std::array<RepeatRule, 3> allRepeatRules{
        RepeatRule::daily, RepeatRule::weekly, RepeatRule::monthly};
    static QString rawValue(RepeatRule rule);
    static std::optional<RepeatRule> repeatRuleFromRawValue(const QString& rawValue);

    // A voice take kept in the recordings folder.
    struct Recording {
        QString name;      // "<UUID>.m4a"
        int seconds = 0;
        QList<int> bars;   // 20 heights from 0 to 100
        bool operator==(const Recording&) const = default;
    };

    // A line of the oldest stored form, before notes became one text.
    struct WrittenLine {
        QString text;
        NoteItem::Kind kind = NoteItem::Kind::text;
        bool done = false;
    };

    QString text;
    std::optional<NoteTint> tint;
    std::optional<QDateTime> remindAt;      // only or first turn of the reminder
    std::optional<RepeatRule> remindRule;   // absent: one-shot
    bool remindFired = false;               // a one-shot reminder has rung
    std::optional<QDateTime> remindAcked;   // latest turn the user answered
    std::optional<Recording> recording;

    bool operator==(const Note&) const = default;

    QList<NoteItem> items() const;
    // The first `most` of them: a long note need not be parsed whole to show its start.
    QList<NoteItem> items(qsizetype most) const;
    // The first line when it carries no mark (also when it is empty).
    std::optional<NoteItem> titleItem() const;
    QList<NoteItem> todos() const;
    int doneCount() const;
    // Nothing but marks and white space, and no recording.
    bool isBlank() const;
    // Blanks and tabs at the ends of lines removed.
    Note tidied() const;
    // The note with the tick box of that line turned over; nothing when the line does not
    // exist or has no tick box.
    std::optional<Note> toggling(qsizetype lineAt) const;

    // The reminder's next turn after `after` (a one-shot gives `remindAt` whatever the date).
    // The moment a wall-clock time has on a day in the zone: the first of two when the clocks
    // go back, the end of the gap when they skip over it.
    static QDateTime wallClockMoment(const QDate& date, const QTime& time, const QTimeZone& zone);
    std::optional<QDateTime> reminderOccurrence(const QDateTime& after) const;
    // The reminder's latest turn at or before `before`.
    std::optional<QDateTime> lastOccurrence(const QDateTime& before) const;

    QJsonObject toJson() const;
    // Reads the current form and the two older ones; throws DecodeError for a value that
    // is not an object, a "text" that is not a string or "items" that are not old lines.
    static Note fromJson(const QJsonValue& value);
    // Old lines as text, one per line, numbered runs counted from 1.
    static QString rewritten(const QList<WrittenLine>& lines);
};

} // namespace quillane
