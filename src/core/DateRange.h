#pragma once

#include <QDateTime>
#include <QString>

namespace quillane {

// The date filter of the clipboard deck, always whole local days: `from` is the midnight
// that starts the first day, `until` one second before the midnight that ends the last one.
class DateRange {
public:
    // The whole days from the earlier of the two dates to the later one.
    DateRange(const QDateTime& from, const QDateTime& until);

    const QDateTime& from() const { return from_; }
    const QDateTime& until() const { return until_; }

    bool contains(const QDateTime& at) const { return from_ <= at && at <= until_; }

    // "Today", one day ("Dec 16") or two days joined by an en dash ("Dec 14–Dec 16").
    QString label() const;

    // The day's short text in the user's locale: abbreviated month and day of the month.
    static QString day(const QDateTime& date);

    bool operator==(const DateRange& other) const {
        return from_ == other.from_ && until_ == other.until_;
    }

private:
    QDateTime from_;
    QDateTime until_;
};

} // namespace quillane
