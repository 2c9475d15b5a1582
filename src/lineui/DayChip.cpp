/*
 * Turns an offset into a local calendar day and labels a button with it: on 1 March of a common
 * year, -2 gives 27.
 */
#include "lineui/DayChip.h"

namespace quillane {

DayChip::DayChip(int offset, const QDateTime& now, QWidget* parent)
    : PagerButton(Look::title, QString::number(day(offset, now).date().day()), parent), offset_(offset) {
    setFrame({28, 18});
}

QDateTime DayChip::day(int offset, const QDateTime& now) {
    const QDate today = now.toLocalTime().date();
    const QDate moved = today.addDays(offset);
    // An offset that leads outside the valid dates falls back to today.
    return (moved.isValid() ? moved : today).startOfDay();
}

} // namespace quillane
