#pragma once

#include "lineui/PagerButton.h"

#include <QDateTime>

namespace quillane {

// One day of the date-range control's row: the day of the month of the day `offset` days from
// today (-2 is the day before yesterday).
class DayChip : public PagerButton {
    Q_OBJECT
public:
    DayChip(int offset, const QDateTime& now, QWidget* parent = nullptr);

    int offset() const { return offset_; }
    // The start of the day `offset` days from the day of `now`, in local time.
    static QDateTime day(int offset, const QDateTime& now);

private:
    int offset_;
};

} // namespace quillane
