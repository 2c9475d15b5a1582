/*
 * Builds the reminder panel in code and keeps it in step with a NoteDraft, which holds the
 * reminder itself. Handlers for pills, date and time pass changes to the draft; its
 * reminderChanged signal runs refresh(), which redraws the header, date, time field and repeat
 * pills from the draft. Buttons use setReminder() or clearReminder(), while typing uses
 * followReminder() and is settled later by commitOwed(). A missing reminder is shown and edited as
 * if it stood at the current moment. The draft is watched through a QPointer, so it may go before
 * the panel does.
 */
#include "notes/ReminderPicker.h"

#include "core/Localization.h"
#include "core/QuillaneLog.h"
#include "core/VuxTokens.h"
#include "notes/NoteDraft.h"
#include "notes/NoteReminder.h"
#include "notes/NotePopover.h"
#include "notes/ReminderTime.h"
#include "platform/Appearance.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace quillane {

namespace {

// The colour is a palette role rather than a fixed value, so the caption follows the palette of
// its parent.
QLabel* sectionLabel(const char* english, QWidget* parent) {
    auto* label = new QLabel(Localization::localized(english), parent);
    QFont font = label->font();
    font.setPixelSize(10);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

constexpr int panelWidth = 272;
constexpr int panelMargin = 12;
constexpr int pillSpacing = 6;
// Used both in the pills' style sheet and in pillColumns(), which must subtract the very padding
// that is drawn.
constexpr int pillPadding = 8;

QString pillStyle(bool selected) {
    const QString ink = Appearance::isDark() ? Vux::onClayDark().name() : QStringLiteral("white");
    if (selected)
        return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 10px;"
                              " padding: 4px %3px; }")
            .arg(Vux::clay().name(), ink)
            .arg(pillPadding);
    return QStringLiteral("QPushButton { background: rgba(128,128,128,0.08); border: 0.5px solid rgba(128,128,128,0.3);"
                          " border-radius: 10px; padding: 4px %1px; }"
                          " QPushButton:disabled { color: rgba(128,128,128,0.5); }")
        .arg(pillPadding);
}

QFont pillFont(const QFont& base) {
    QFont font = base;
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    return font;
}

// How many pills of a row stand side by side: all of them when every title fits its equal
// share of the row, else fewer, so that a long title (a wide font, a longer language) is never
// cut; the rest wrap onto further rows of the same columns.
int pillColumns(const QList<QPushButton*>& pills) {
    const int row = panelWidth - 2 * panelMargin;
    for (int columns = int(pills.size()); columns > 1; --columns) {
        // The text width left to a pill: its share of the row less both paddings and 1 pixel, the
        // sum of the two 0.5px side borders. The row is 272 - 24 = 248 wide, so three pills get
        // (248 - 12) / 3 - 17, about 61.7 pixels each, and four get 40.5.
        const double share = double(row - (columns - 1) * pillSpacing) / columns - 2 * pillPadding - 1;
        const bool fits = std::all_of(pills.begin(), pills.end(), [share](const QPushButton* pill) {
            return QFontMetricsF(pill->font()).horizontalAdvance(pill->text()) <= share;
        });
        if (fits)
            return columns;
    }
    // One column is taken without measuring. An empty list ends here too, so pillRows() does not
    // divide by zero.
    return 1;
}

// The pills in rows of equal columns; a last row with fewer pills spreads them over the width.
QGridLayout* pillRows(const QList<QPushButton*>& pills) {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(pillSpacing);
    grid->setVerticalSpacing(pillSpacing);
    const int columns = pillColumns(pills);
    const int count = int(pills.size());
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        // Counts the pills from the start of this row to the end of the list, so a value below
        // columns marks a short last row.
        const int inLastRow = count - row * columns;
        if (inLastRow >= columns) {
            grid->addWidget(pills[i], row, column);
        } else {
            // The last pill also takes the columns left over by the integer division. Four pills
            // in three columns leave one for the second row: span is 3 / 1 = 3, and it fills the
            // whole width.
            const int span = columns / inLastRow;
            grid->addWidget(pills[i], row, column * span, 1, column == inLastRow - 1 ? columns - column * span : span);
        }
    }
    return grid;
}

// Indexed by the position of a repeat pill, so the order must match repeatNames in the constructor
// and the indexes repeat() accepts.
const std::optional<Note::RepeatRule> rules[] = {std::nullopt, Note::RepeatRule::daily, Note::RepeatRule::weekly,
                                                 Note::RepeatRule::monthly};

} // namespace

// The draft must not be null here: its time is read while the field is built.
ReminderPicker::ReminderPicker(NoteDraft* draft, QWidget* parent) : QWidget(parent), draft_(draft) {
    setFixedWidth(panelWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(panelMargin, panelMargin, panelMargin, panelMargin);
    column->setSpacing(9);

    // A plain QBoxLayout, because placeHeader() turns its direction at run time.
    header_ = new QBoxLayout(QBoxLayout::LeftToRight);
    auto* header = header_;
    status_ = new QLabel(this);
    preview_ = new QLabel(this);
    QFont statusFont = status_->font();
    statusFont.setPixelSize(12);
    statusFont.setWeight(QFont::Medium);
    status_->setFont(statusFont);
    QFont previewFont = statusFont;
    previewFont.setPixelSize(11);
    preview_->setFont(previewFont);
    header->addWidget(status_);
    header->addStretch(1);
    // placeHeader() counts these 8 pixels in its sum; change both together.
    header->addSpacing(8);
    header->addWidget(preview_);
    column->addLayout(header);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    column->addWidget(divider);

    column->addWidget(sectionLabel("Quick", this));
    column->addLayout(pillRows({pill("In 15 minutes", [this] { quick(900); }),
                                pill("In 30 minutes", [this] { quick(1800); }),
                                pill("In 1 hour", [this] { quick(3600); })}));

    column->addWidget(sectionLabel("Custom", this));
    auto* customRow = new QHBoxLayout;
    customRow->setSpacing(6);
    date_ = new QPushButton(this);
    // The replacement changes each "10px" in the sheet. With pillPadding at 8 that is the corner
    // radius alone; a padding of 10 would be altered as well.
    date_->setStyleSheet(pillStyle(false).replace(QStringLiteral("10px"), QStringLiteral("6px")));
    QFont dateFont = font();
    dateFont.setPixelSize(12);
    date_->setFont(dateFont);
    connect(date_, &QPushButton::clicked, this, &ReminderPicker::openCalendar);
    customRow->addWidget(date_);
    time_ = new QLineEdit(this);
    time_->setPlaceholderText(QStringLiteral("HH:mm"));
    time_->setAlignment(Qt::AlignCenter);
    time_->setFixedWidth(58);
    time_->setText(ReminderTime::text(draft->remindAt().value_or(QDateTime::currentDateTimeUtc())));
    // textEdited is emitted for the user's typing and not for setText(), so refresh() can write
    // the field without calling typeTime() again.
    connect(time_, &QLineEdit::textEdited, this, &ReminderPicker::typeTime);
    connect(time_, &QLineEdit::editingFinished, this, &ReminderPicker::commitTime);
    customRow->addWidget(time_);
    auto* nudges = new QVBoxLayout;
    nudges->setSpacing(1);
    for (const auto& [glyph, step] : {std::pair{"\u25B4", 5}, std::pair{"\u25BE", -5}}) {
        auto* button = new QPushButton(QString::fromUtf8(glyph), this);
        button->setFlat(true);
        button->setFixedSize(16, 9);
        // Clicking an arrow leaves the focus in the time field; nudge() takes it away itself.
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; font-size: 7px; padding: 0; }"));
        connect(button, &QPushButton::clicked, this, [this, step = step] { nudge(step); });
        nudges->addWidget(button);
    }
    customRow->addLayout(nudges);
    customRow->addStretch(1);
    column->addLayout(customRow);

    column->addWidget(sectionLabel("Repeat", this));
    const char* repeatNames[] = {"No repeat", "Every day", "Every week", "Every month"};
    for (int i = 0; i < 4; ++i)
        repeats_.append(pill(repeatNames[i], [this, i] { repeat(i); }));
    column->addLayout(pillRows(repeats_));

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    remove_ = pill("Remove", [this] { remove(); });
    auto* doneButton = pill("Done", [this] { done(); });
    // Done keeps the filled look for good, since refresh() restyles the repeat pills and leaves
    // this one alone.
    doneButton->setStyleSheet(pillStyle(true));
    actions->addWidget(remove_, 1);
    actions->addWidget(doneButton, 1);
    column->addLayout(actions);

    connect(draft, &NoteDraft::reminderChanged, this, &ReminderPicker::refresh);
    // Comes last because refresh() touches widgets from all the sections above, and gives the
    // labels and the date button their first text.
    refresh();
}

ReminderPicker::~ReminderPicker() {
    // The popover closing commits what was typed.
    if (draft_)
        draft_->commitOwed();
}

// Pills take no focus, so a click on one does not make the time field emit editingFinished. An
// action that needs the typed time settled must call commitTime() itself, as done() does.
QPushButton* ReminderPicker::pill(const QString& english, const std::function<void()>& action) {
    auto* button = new QPushButton(Localization::string(english), this);
    button->setFont(pillFont(font()));
    button->setStyleSheet(pillStyle(false));
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, action);
    return button;
}

// A fired reminder wins over the summary of its time and rule. The draft must still exist, as this
// does not check it; refresh() does so before calling.
QString ReminderPicker::statusText() const {
    if (draft_->remindFired())
        return Localization::localized("Reminder arrived");
    return NoteReminder::reminderSummary(draft_->remindAt(), draft_->remindRule()).value_or(Localization::localized("Not set"));
}

QString ReminderPicker::previewText() const {
    return NoteReminder::reminderCaption(draft_->note()).value_or(QString());
}

void ReminderPicker::refresh() {
    if (!draft_)
        return;
    status_->setText(statusText());
    const QColor statusInk = draft_->remindFired() ? Vux::clay()
                             : draft_->remindAt()  ? palette().color(QPalette::WindowText)
                                                   : palette().color(QPalette::PlaceholderText);
    status_->setStyleSheet(QStringLiteral("color: %1").arg(statusInk.name()));
    preview_->setText(previewText());
    // Must follow both setText() calls, because the header is placed by measuring the new texts.
    placeHeader();
    preview_->setStyleSheet(QStringLiteral("color: %1").arg(Vux::clay().name()));
    const QDateTime shown = draft_->remindAt().value_or(QDateTime::currentDateTimeUtc());
    date_->setText(NoteReminder::formatted(shown, "MMMd", QLocale::system()) + QStringLiteral("  \u25BE"));
    // While the user is typing, the field is left alone; otherwise a refresh could replace
    // half-typed text and move the cursor.
    if (!time_->hasFocus())
        time_->setText(ReminderTime::text(shown));
    // An absent rule equals the first entry, so "No repeat" is lit for a one-shot reminder and
    // also when none is set.
    for (int i = 0; i < repeats_.size(); ++i)
        repeats_[i]->setStyleSheet(pillStyle(draft_->remindRule() == rules[i]));
    remove_->setEnabled(draft_->remindAt().has_value());
}

// The coming turn stands beside the reminder while both fit on one line, under it otherwise.
void ReminderPicker::placeHeader() {
    const double row = panelWidth - 2 * panelMargin;
    // Adds the text widths, the fixed 8 pixels and the layout's own spacing, and compares them
    // with the 248 pixels inside the margins. An empty preview adds no text width.
    const double needs = QFontMetricsF(status_->font()).horizontalAdvance(status_->text()) + 8 +
                         QFontMetricsF(preview_->font()).horizontalAdvance(preview_->text()) + header_->spacing();
    header_->setDirection(needs <= row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

// Text that does not parse yet leaves the draft at the last time that did. The existing rule is
// passed along, so typing a time does not end a repeat.
void ReminderPicker::typeTime(const QString& text) {
    const std::optional<QTime> time = ReminderTime::parse(text);
    if (!time || !draft_)
        return;
    const QDateTime at = ReminderTime::on(draft_->remindAt().value_or(QDateTime::currentDateTimeUtc()), *time);
    draft_->followReminder(at, draft_->remindRule());
}

void ReminderPicker::commitTime() {
    if (!draft_)
        return;
    // Unreadable text is put back to the draft's time. commitOwed() runs in either case, since
    // earlier keystrokes may have been readable.
    if (!ReminderTime::parse(time_->text()))
        time_->setText(ReminderTime::text(draft_->remindAt().value_or(QDateTime::currentDateTimeUtc())));
    draft_->commitOwed();
}

void ReminderPicker::nudge(int minutes) {
    // Focus goes first, since refresh() skips a focused field. The commit then settles what was
    // typed before base is read, so the step starts from the typed time and not from an older one.
    time_->clearFocus();
    commitTime();
    const QDateTime base = draft_->remindAt().value_or(QDateTime::currentDateTimeUtc());
    draft_->setReminder(ReminderTime::nudged(base, minutes), draft_->remindRule());
    time_->setText(ReminderTime::text(draft_->remindAt().value_or(QDateTime::currentDateTimeUtc())));
    QuillaneLog::write(QStringLiteral("Minute stepped by %1: %2").arg(minutes).arg(time_->text()));
}

// Counts from now, not from a reminder already set, and drops its repeat rule. At 10:07:20, 900
// seconds give 10:22:20, with the seconds kept in the value passed on.
void ReminderPicker::quick(int seconds) {
    draft_->setReminder(QDateTime::currentDateTimeUtc().addSecs(seconds), std::nullopt);
    closePopover();
}

void ReminderPicker::repeat(int ruleIndex) {
    if (!rules[ruleIndex]) {
        draft_->setReminder(std::nullopt);
        return;
    }
    // Choosing a rule keeps the time already set; without one, the repeat starts from the current
    // moment.
    draft_->setReminder(draft_->remindAt().value_or(QDateTime::currentDateTimeUtc()), rules[ruleIndex]);
}

void ReminderPicker::remove() {
    draft_->clearReminder();
    closePopover();
}

void ReminderPicker::done() {
    commitTime();
    closePopover();
}

// Does nothing when the panel's top-level window is not a NotePopover, for instance when the panel
// is shown on its own.
void ReminderPicker::closePopover() {
    if (auto* popover = qobject_cast<NotePopover*>(window()))
        popover->close();
}

void ReminderPicker::openCalendar() {
    auto* calendar = new QCalendarWidget;
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime current = draft_->remindAt().value_or(QDateTime::currentDateTimeUtc()).toLocalTime();
    // An overdue reminder's own day stays selectable: with a reminder on 3 May and today 5 May,
    // the calendar starts at 3 May. Both moments are in local time because date() depends on the
    // zone.
    calendar->setMinimumDate(std::min(current, now).date());
    calendar->setSelectedDate(current.date());
    auto* popover = new NotePopover(calendar, this);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    connect(calendar, &QCalendarWidget::clicked, this, [this](const QDate& day) {
        // Read again at each click, since the draft may have changed while the calendar was open.
        // Only the day is replaced: the time of day is taken and put back in the same zone, so
        // 09:00 stays 09:00 even across a clock change.
        const QDateTime current = draft_->remindAt().value_or(QDateTime::currentDateTimeUtc());
        const QTimeZone zone = QTimeZone::systemTimeZone();
        draft_->setReminder(Note::wallClockMoment(day, current.toTimeZone(zone).time(), zone), draft_->remindRule());
    });
    // Esc in the calendar is Esc in the note editor: it cancels the editing.
    if (auto* picker = qobject_cast<NotePopover*>(window()))
        connect(popover, &NotePopover::escapePressed, picker, &NotePopover::escapePressed);
    popover->showUnder(date_);
}

} // namespace quillane
