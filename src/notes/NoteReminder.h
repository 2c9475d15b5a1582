#pragma once

#include "core/Note.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

namespace quillane {

// How a reminder is put in words. The fixed words follow the app language; the date part
// follows the system locale and the user's time zone. The turns themselves are Note's
// reminderOccurrence() and lastOccurrence().
class NoteReminder {
public:
    // "Next" and the date of the coming turn, e.g. "Next Mar 5, 6:00 PM"; nothing without a
    // reminder.
    static std::optional<QString>
    reminderCaption(const Note& note, const QDateTime& now = QDateTime::currentDateTimeUtc(),
                    const QLocale& locale = QLocale::system());

    // The words for a time and a rule, e.g. "Every week Mon 6:00 PM"; nothing without a time.
    static std::optional<QString> reminderSummary(const std::optional<QDateTime>& at,
                                                  std::optional<Note::RepeatRule> rule,
                                                  const QLocale& locale = QLocale::system());

    // A moment in the locale's own arrangement of the fields a skeleton names ("MMMdjm",
    // "jm", "Ejm", "djm"), in the user's current time zone.
    static QString formatted(const QDateTime& moment, const char* skeleton, const QLocale& locale);
};

} // namespace quillane
