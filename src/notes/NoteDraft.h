#pragma once

#include "core/Note.h"
#include "core/NoteTint.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

namespace quillane {

class NoteTextView;

// The note the editor shows while it is edited, the commands of its toolbar and pickers, and
// the bookkeeping that decides which voice takes survive the editing: `originalRecording` is
// the take the note had when the editor opened, `pendingRecording` the latest take recorded
// since and not yet saved. Never stored: what reaches the notes file goes through the line.
class NoteDraft : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(std::optional<NoteTint> tint READ tint WRITE setTint NOTIFY tintChanged)
    Q_PROPERTY(std::optional<Note::Recording> recording READ recording WRITE setRecording NOTIFY recordingChanged)
public:
    enum class Mark { bullet, number, box };

    // A new, empty note.
    explicit NoteDraft(QObject* parent = nullptr);
    // The note as stored; `editing` names its card, `anchor` is the card's rectangle.
    explicit NoteDraft(const Note& note, std::optional<QUuid> editing = {}, std::optional<QRectF> anchor = {},
                       QObject* parent = nullptr);

    std::optional<QUuid> editing;
    std::optional<QRectF> anchor;
    bool committed = false;
    std::function<void(const Note&)> commitLive;
    QPointer<NoteTextView> view;

    const QString& text() const { return note_.text; }
    void setText(const QString& text);
    const std::optional<NoteTint>& tint() const { return note_.tint; }
    void setTint(std::optional<NoteTint> tint);
    const std::optional<QDateTime>& remindAt() const { return note_.remindAt; }
    const std::optional<Note::RepeatRule>& remindRule() const { return note_.remindRule; }
    bool remindFired() const { return note_.remindFired; }
    void setRemindFired(bool fired);
    const std::optional<QDateTime>& remindAcked() const { return note_.remindAcked; }
    const std::optional<Note::Recording>& recording() const { return note_.recording; }
    void setRecording(std::optional<Note::Recording> recording);
    const std::optional<QString>& pendingRecording() const { return pendingRecording_; }
    const std::optional<QString>& originalRecording() const { return originalRecording_; }

    // The draft as a note, exactly as it stands (not tidied).
    Note note() const;

    // The reminder at the start of `at`'s minute (a repeating one moved on to its next turn
    // when that minute has passed); commits live when something changed.
    void setReminder(const QDateTime& at, std::optional<Note::RepeatRule> rule);
    // The same, while a typed time is still being typed: the draft follows, the write to the
    // line waits for commitOwed().
    void followReminder(const QDateTime& at, std::optional<Note::RepeatRule> rule);
    // Writes a reminder change that followReminder() held back.
    void commitOwed();
    // The rule alone: keeps the time, or (no rule on a passed time, or no time at all) one
    // minute from now.
    void setReminder(std::optional<Note::RepeatRule> rule);
    void clearReminder();
    // A new take replaces the note's recording; a take recorded earlier in this editing and now
    // replaced is deleted at once. The original take is left to the save.
    void adopt(const Note::Recording& take);

    // Gives the text view the keyboard, the caret at the end when everything was selected;
    // retried on the next three turns while the view has no window yet.
    void focus(int attempt = 0);
    // Puts the mark on the caret's line, replaces another mark, or takes it off.
    void toggleMark(Mark mark);
    // Frames the selection in `marker` (or unframes it); an empty selection gets two markers
    // with the caret between.
    void wrapSelection(const QString& marker);

    // The present moment, for tests.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    // Asks for notification permission after a reminder was set; the scheduler's by default.
    std::function<void()> authorize;

signals:
    void textChanged();
    void tintChanged();
    void reminderChanged();
    void recordingChanged();

private:
    void commit();
    void changeReminder(const QDateTime& at, std::optional<Note::RepeatRule> rule, bool live);

    Note note_;
    std::optional<QString> pendingRecording_;
    std::optional<QString> originalRecording_;
    bool liveOwed_ = false;
};

} // namespace quillane
