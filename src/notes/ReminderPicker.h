#pragma once

#include <QPointer>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillane {

class NoteDraft;

// The reminder popover: a header with the reminder and its coming turn, quick delays, a date
// and a typed time with 5-minute nudges, the repeat rule, Remove and Done. Every choice goes
// to the draft at once; a typed time is followed keystroke by keystroke but reaches the line
// only when the field commits (Return, focus lost, a nudge, Done, the popover closing).
class ReminderPicker : public QWidget {
    Q_OBJECT
public:
    explicit ReminderPicker(NoteDraft* draft, QWidget* parent = nullptr);
    ~ReminderPicker() override;

    QString statusText() const;
    QString previewText() const;
    QLineEdit* timeField() const { return time_; }
    QPushButton* dateButton() const { return date_; }

    void typeTime(const QString& text);
    void commitTime();
    void nudge(int minutes);
    void quick(int seconds);
    void repeat(int ruleIndex);  // 0: no repeat, 1…3: daily, weekly, monthly
    void remove();
    void done();

private:
    QPushButton* pill(const QString& english, const std::function<void()>& action);
    void refresh();
    void placeHeader();
    void closePopover();
    void openCalendar();

    QPointer<NoteDraft> draft_;
    QBoxLayout* header_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* preview_ = nullptr;
    QPushButton* date_ = nullptr;
    QLineEdit* time_ = nullptr;
    QList<QPushButton*> repeats_;
    QPushButton* remove_ = nullptr;
};

} // namespace quillane
