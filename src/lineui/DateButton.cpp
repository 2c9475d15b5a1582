/*
 * Builds a row of buttons that reads and sets the date range of a Line. The chosen range lives in
 * the Line and only the fold level is kept here, so a press changes one of the two and the row is
 * then made anew from both. rebuild runs on dateRangeChanged and on a change of level, and it sets
 * the lit state of the buttons as it creates them. Times come from the clock handed in, which lets
 * a caller fix what counts as today.
 */
#include "lineui/DateButton.h"

#include "core/Attic.h"
#include "core/Localization.h"
#include "lineui/DayChip.h"
#include "lineui/PagerButton.h"

#include <QHBoxLayout>

namespace quillane {

namespace {
// Fifteen kept days, today included, are the fewest that reach day -14, the first one past the
// last chip at -13.
constexpr int earliestRetention = 15;
} // namespace

DateButton::DateButton(Line& line, QWidget* parent, Clock clock)
    : QWidget(parent), line_(line), clock_(std::move(clock)), row_(new QHBoxLayout(this)) {
    // Calling an empty std::function throws, so now() relies on this default.
    if (!clock_)
        clock_ = [] { return QDateTime::currentDateTime(); };
    row_->setContentsMargins(4, 0, 4, 0);
    row_->setSpacing(3);
    setMinimumHeight(18);
    connect(&line_, &Line::dateRangeChanged, this, &DateButton::rebuild);
    rebuild();
}

// The early return keeps levelChanged to real changes, and the signal goes out after the row has
// been rebuilt. rebuild shows the chips for a level that is neither 0 nor 1.
void DateButton::setLevel(int level) {
    if (level_ == level)
        return;
    level_ = level;
    rebuild();
    emit levelChanged(level);
}

bool DateButton::isSingleDayOn(const QDate& day) const {
    const std::optional<DateRange>& range = line_.dateRange();
    if (!range)
        return false;
    // Both ends are compared as local dates. A range over several days therefore lights no single
    // day, even one that lies inside it.
    const QDate first = range->from().toLocalTime().date();
    return first == range->until().toLocalTime().date() && first == day;
}

bool DateButton::isToday() const { return isSingleDayOn(now().toLocalTime().date()); }

bool DateButton::isYesterday() const { return isSingleDayOn(now().toLocalTime().date().addDays(-1)); }

bool DateButton::isLit(int offset) const { return isSingleDayOn(DayChip::day(offset, now()).date()); }

std::optional<DateRange> DateButton::earlierRange() const {
    const int kept = Attic::retentionDays();
    if (kept < earliestRetention)
        return std::nullopt;
    // Today counts as a kept day, hence 1 - kept: 30 days give -29 to -14, and 15 give the single
    // day -14. With 14 the start would be -13, later than the end, which the check above rules
    // out.
    return DateRange(DayChip::day(1 - kept, now()), DayChip::day(-14, now()));
}

void DateButton::pick(const QDateTime& date) {
    if (isSingleDayOn(date.toLocalTime().date()))
        line_.setDateRange(std::nullopt);
    else
        line_.setDateRange(DateRange(date, date));
}

// The row is this widget's layout, so addWidget also makes this widget the button's parent. The
// button comes back so that callers can set its frame, padding and lit state.
PagerButton* DateButton::addButton(const QString& name, PagerButton* button, std::function<void()> press) {
    button->setObjectName(name);
    connect(button, &QAbstractButton::clicked, this, std::move(press));
    row_->addWidget(button);
    return button;
}

void DateButton::rebuild() {
    while (QLayoutItem* item = row_->takeAt(0)) {
        // rebuild often runs inside the clicked handler of a button in this row. deleteLater keeps
        // that button and its closure alive until the handler has returned; the layout item is
        // owned here after takeAt and can go at once.
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    if (level_ == 0) {
        addFolded();
    } else {
        addNamedDays();
        if (level_ == 1) {
            addButton(QStringLiteral("wayOn"), new PagerButton(PagerButton::Look::symbol, QStringLiteral("ellipsis")),
                      [this] { setLevel(2); })
                ->setFrame({20, 18});
        } else {
            addChips();
        }
        PagerButton* close = addButton(QStringLiteral("closeButton"),
                                       new PagerButton(PagerButton::Look::symbol, QStringLiteral("xmark")), [this] {
                                           line_.setDateRange(std::nullopt);
                                           fold();
                                       });
        close->setPadding(2, 0);
        close->setFrame({20, 18});
    }
    // The new row may be wider or narrower than the old one, so the widget takes its new size and
    // then tells a surrounding layout.
    adjustSize();
    updateGeometry();
}

void DateButton::addFolded() {
    const std::optional<DateRange>& range = line_.dateRange();
    PagerButton* clock = addButton(
        QStringLiteral("clock"),
        new PagerButton(PagerButton::Look::symbol, range ? QStringLiteral("calendar") : QStringLiteral("clock")),
        [this] { setLevel(1); });
    clock->setLit(range.has_value());
    if (range) {
        PagerButton* caption = addButton(QStringLiteral("caption"),
                                         new PagerButton(PagerButton::Look::title, range->label()),
                                         [this] { setLevel(1); });
        caption->setLit(true);
        caption->setPadding(0, 0);
    }
}

void DateButton::addNamedDays() {
    PagerButton* today = addButton(QStringLiteral("today"),
                                   new PagerButton(PagerButton::Look::title, Localization::string(QStringLiteral("Today"))),
                                   [this] {
                                       pick(now().toLocalTime().date().startOfDay());
                                       fold();
                                   });
    today->setPadding(7, 7);
    today->setLit(isToday());
    PagerButton* yesterday = addButton(
        QStringLiteral("yesterday"),
        new PagerButton(PagerButton::Look::title, Localization::string(QStringLiteral("Yesterday"))), [this] {
            pick(now().addDays(-1));
            fold();
        });
    yesterday->setPadding(7, 7);
    yesterday->setLit(isYesterday());
}

void DateButton::addChips() {
    const QDateTime moment = now();
    // Pressing a chip leaves the level as it is, unlike "Today" and "Yesterday", so the row stays
    // open for another choice.
    for (const int offset : offsets) {
        auto* chip = new DayChip(offset, moment);
        chip->setLit(isLit(offset));
        addButton(QStringLiteral("chip%1").arg(offset), chip, [this, offset] { pick(DayChip::day(offset, now())); });
    }
    if (const std::optional<DateRange> earlier = earlierRange()) {
        PagerButton* button = addButton(
            QStringLiteral("earlier"),
            new PagerButton(PagerButton::Look::title, Localization::string(QStringLiteral("Earlier"))), [this] {
                // The range is worked out again at the press, since the day or the retention may
                // have changed since the row was built. Pressing while that range is chosen clears
                // it, and so does a press when there is no such range any more.
                const std::optional<DateRange> range = earlierRange();
                line_.setDateRange(line_.dateRange() == range ? std::nullopt : range);
            });
        button->setPadding(7, 7);
        button->setLit(line_.dateRange() == earlier);
    }
}

} // namespace quillane
