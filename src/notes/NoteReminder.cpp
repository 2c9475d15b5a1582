/*
 * Puts reminder times into words by filling a translated phrase with a date that ICU lays out for
 * the locale. A caption takes the note's coming turn and runs it through the summary without a
 * rule; the summary picks a skeleton by rule and asks for the date text. Formatters come from a
 * static cache that has no lock, and when ICU can't supply one, Qt's short date format stands in.
 */
#include "notes/NoteReminder.h"

#include "core/Localization.h"

#include <QHash>
#include <QTimeZone>
#include <memory>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace quillane {

namespace {

QString fromIcu(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// Building a formatter means loading locale data, so each (locale, skeleton, zone) is made
// once. Card footers ask for captions on every redraw; this runs on the main thread only.
icu::SimpleDateFormat* formatterFor(const QLocale& locale, const char* skeleton,
                                    const QByteArray& zone) {
    static QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> made;
    // The zone is part of the key, as in "en_US|jm|Europe/Paris", so a change of the system time
    // zone leads to a new formatter instead of the old one answering.
    const QString key = locale.name() + QLatin1Char('|') + QLatin1String(skeleton) +
                        QLatin1Char('|') + QString::fromLatin1(zone);
    if (const auto found = made.constFind(key); found != made.constEnd())
        return found->get();

    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale.name().toLatin1().constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    if (U_FAILURE(status))
        return nullptr;
    // The j in a skeleton stands for the locale's preferred hour form, so "jm" yields a 12-hour
    // time in en_US and a 24-hour one in de_DE.
    const icu::UnicodeString pattern =
        generator->getBestPattern(icu::UnicodeString::fromUTF8(skeleton), status);
    auto format = std::make_shared<icu::SimpleDateFormat>(pattern, icuLocale, status);
    if (U_FAILURE(status))
        return nullptr;
    format->adoptTimeZone(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.constData())));
    // The cache keeps its share of the formatter and drops no entry, so the raw pointer returned
    // stays valid.
    made.insert(key, format);
    return format.get();
}

QString filled(const QString& english, const QString& value) {
    QString text = Localization::string(english);
    text.replace(QStringLiteral("%@"), value);
    return text;
}

} // namespace

QString NoteReminder::formatted(const QDateTime& moment, const char* skeleton,
                                const QLocale& locale) {
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    icu::SimpleDateFormat* format = formatterFor(locale, skeleton, zone);
    if (!format)
        return QLocale(locale).toString(moment.toLocalTime(), QLocale::ShortFormat);
    icu::UnicodeString text;
    // Both sides count milliseconds since the epoch; the shift to local time is done by the
    // formatter's own zone.
    format->format(UDate(moment.toMSecsSinceEpoch()), text);
    return fromIcu(text);
}

std::optional<QString> NoteReminder::reminderSummary(const std::optional<QDateTime>& at,
                                                     std::optional<Note::RepeatRule> rule,
                                                     const QLocale& locale) {
    if (!at)
        return std::nullopt;
    if (!rule)
        return formatted(*at, "MMMdjm", locale);
    switch (*rule) {
    case Note::RepeatRule::daily:
        return filled(QStringLiteral("Every day %@"), formatted(*at, "jm", locale));
    case Note::RepeatRule::weekly:
        return filled(QStringLiteral("Every week %@"), formatted(*at, "Ejm", locale));
    case Note::RepeatRule::monthly:
        return filled(QStringLiteral("Every month %@"), formatted(*at, "djm", locale));
    }
    return std::nullopt;
}

std::optional<QString> NoteReminder::reminderCaption(const Note& note, const QDateTime& now,
                                                     const QLocale& locale) {
    const std::optional<QDateTime> turn = note.reminderOccurrence(now);
    if (!turn)
        return std::nullopt;
    // The summary has a value here: a time is given, and without a rule it returns the formatted
    // date.
    return Localization::string(QStringLiteral("Next")) + QLatin1Char(' ') +
           *reminderSummary(turn, std::nullopt, locale);
}

} // namespace quillane
