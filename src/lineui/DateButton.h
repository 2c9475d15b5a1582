#pragma once

#include "core/DateRange.h"
#include "core/Line.h"

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QHBoxLayout;

namespace quillane {

class PagerButton;

// The last tool of the pager bar on the clipboard deck: narrows the line to one day or to an
// older stretch of the kept days. Folded it is a clock; unfolded it offers "Today",
// "Yesterday" and, further unfolded, the twelve days before yesterday and "Earlier".
class DateButton : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    static constexpr std::array<int, 12> offsets{-2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12, -13};

    explicit DateButton(Line& line, QWidget* parent = nullptr, Clock clock = {});

    // 0 folded, 1 the named days, 2 the named days and the row of day chips.
    int level() const { return level_; }
    void setLevel(int level);
    void fold() { setLevel(0); }

    bool isToday() const;
    bool isYesterday() const;
    bool isLit(int offset) const;
    // The older stretch "Earlier" chooses; none when too few days are kept for it.
    std::optional<DateRange> earlierRange() const;
    // Chooses the whole day of `date`, or clears the range when that day is already chosen.
    void pick(const QDateTime& date);

signals:
    void levelChanged(int level);

private:
    void rebuild();
    void addFolded();
    void addNamedDays();
    void addChips();
    PagerButton* addButton(const QString& name, PagerButton* button, std::function<void()> press);
    bool isSingleDayOn(const QDate& day) const;
    QDateTime now() const { return clock_(); }

    Line& line_;
    Clock clock_;
    int level_ = 0;
    QHBoxLayout* row_;
};

} // namespace quillane
