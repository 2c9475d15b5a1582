/*
 * Holds the working copy of a note and applies the editor's commands to it. Setters change the
 * copy and signal only real differences; text commands edit the attached view's document first and
 * then copy its whole text back through setText(). Reminder changes go further: they reach
 * commitLive at once, or are marked as owed until commitOwed() or another commit. The text
 * commands do nothing while no view is attached.
 */
#include "notes/NoteDraft.h"

#include "core/CallIfSet.h"
#include "core/NoteMark.h"
#include "core/RecordingStore.h"
#include "notes/NoteTextView.h"
#include "notes/ReminderScheduler.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

namespace quillane {

namespace {

// The start of the minute that holds `moment`.
QDateTime minuteOf(const QDateTime& moment) {
    // The double remainder also rounds down before 1970, where % gives a negative result: for -1
    // ms it yields 59999, so the minute starts at -60000.
    const qint64 ms = moment.toMSecsSinceEpoch();
    return QDateTime::fromMSecsSinceEpoch(ms - ((ms % 60000) + 60000) % 60000, Qt::UTC);
}

// The document's text exactly: one "\n" between lines (a no-break space stays one).
QString textOf(const QTextDocument* document) {
    QString text = document->toRawText();
    // One character replaces one, so indexes into this text equal cursor positions in the
    // document; wrapSelection() and focus() rely on that.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

std::optional<NoteMark::Match> matchOf(const QString& line) { return NoteMark::match(line); }

NoteItem itemOf(const QString& line, const NoteMark::Match& match) {
    return NoteItem{line.mid(match.mark.size()), match.kind, match.done, match.mark};
}

} // namespace

NoteDraft::NoteDraft(QObject* parent) : QObject(parent) {
    authorize = [] { ReminderScheduler::shared().authorize(); };
}

NoteDraft::NoteDraft(const Note& note, std::optional<QUuid> editing, std::optional<QRectF> anchor, QObject* parent)
    : NoteDraft(parent) {
    this->editing = editing;
    this->anchor = anchor;
    // The editor keeps one kind of line break; stored "\r\n" and "\r" would never match it.
    note_ = note;
    // The pair goes first; replacing a lone "\r" first would turn each "\r\n" into two line
    // breaks.
    note_.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (note_.recording)
        originalRecording_ = note_.recording->name;
}

void NoteDraft::setText(const QString& text) {
    if (note_.text == text)
        return;
    note_.text = text;
    emit textChanged();
}

void NoteDraft::setTint(std::optional<NoteTint> tint) {
    if (note_.tint == tint)
        return;
    note_.tint = tint;
    emit tintChanged();
}

void NoteDraft::setRemindFired(bool fired) {
    if (note_.remindFired == fired)
        return;
    note_.remindFired = fired;
    emit reminderChanged();
}

void NoteDraft::setRecording(std::optional<Note::Recording> recording) {
    if (note_.recording == recording)
        return;
    note_.recording = std::move(recording);
    emit recordingChanged();
}

Note NoteDraft::note() const {
    return note_;
}

void NoteDraft::commit() {
    // A commit sends the whole draft, so it also settles any change held back earlier.
    liveOwed_ = false;
    callIfSet(commitLive, note());
}

void NoteDraft::commitOwed() {
    if (liveOwed_)
        commit();
}

void NoteDraft::setReminder(const QDateTime& at, std::optional<Note::RepeatRule> rule) {
    changeReminder(at, rule, true);
}

void NoteDraft::followReminder(const QDateTime& at, std::optional<Note::RepeatRule> rule) {
    changeReminder(at, rule, false);
}

void NoteDraft::changeReminder(const QDateTime& at, std::optional<Note::RepeatRule> rule, bool live) {
    const QDateTime floored = minuteOf(at);
    // Compared after rounding, so another second of the same minute changes nothing. A time
    // already set by followReminder() also returns here, leaving its write to commitOwed().
    if (note_.remindAt == floored && note_.remindRule == rule)
        return;
    const QDateTime present = now();
    // The current minute counts as passed: 10:30 chosen at 10:30:20 becomes 10:30:00, which is not
    // after now.
    const bool passed = floored <= present;
    note_.remindRule = rule;
    // The fired mark survives only a move to another passed time without a rule; a future time or
    // a rule arms the reminder again.
    note_.remindFired = !rule && passed && note_.remindFired;
    note_.remindAcked.reset();
    note_.remindAt = floored;
    if (rule && passed) {
        // A scratch note with just the time and rule keeps the draft's other fields out of the
        // search for the next turn; if there is none, the rounded time stays.
        Note only;
        only.remindAt = floored;
        only.remindRule = rule;
        if (const std::optional<QDateTime> next = only.reminderOccurrence(present))
            note_.remindAt = *next;
    }
    emit reminderChanged();
    if (live)
        commit();
    else
        liveOwed_ = true;
    callIfSet(authorize);
}

void NoteDraft::setReminder(std::optional<Note::RepeatRule> rule) {
    const QDateTime present = now();
    // No rule on a time already passed, or on no time at all, would ring at once: a minute
    // from now instead.
    if (!rule && (!note_.remindAt || *note_.remindAt <= present)) {
        // Rounding applies to this too: at 10:00:30 the sum is 10:01:30 and the reminder is set
        // for 10:01:00, still ahead of now.
        setReminder(present.addSecs(60), std::nullopt);
        return;
    }
    // A rule without a time starts from now, which rounds to a passed minute, so changeReminder()
    // looks for the rule's next turn.
    setReminder(note_.remindAt.value_or(present), rule);
}

void NoteDraft::clearReminder() {
    note_.remindAt.reset();
    note_.remindRule.reset();
    note_.remindAcked.reset();
    note_.remindFired = false;
    emit reminderChanged();
    commit();
}

void NoteDraft::adopt(const Note::Recording& take) {
    // Only a take from this editing is deleted. The original's file must stay, because after a
    // cancel the card still names it.
    if (pendingRecording_ && *pendingRecording_ != take.name)
        RecordingStore::discard(*pendingRecording_);
    setRecording(take);
    pendingRecording_ = take.name;
}

void NoteDraft::focus(int attempt) {
    if (!view)
        return;
    if (view->window() && view->window()->isVisible()) {
        view->window()->activateWindow();
        view->setFocus(Qt::OtherFocusReason);
        QTextCursor cursor = view->textCursor();
        const int length = int(textOf(view->document()).size());
        if (length > 0 && cursor.selectionStart() == 0 && cursor.selectionEnd() == length) {
            cursor.setPosition(length);
            view->setTextCursor(cursor);
        }
        return;
    }
    if (attempt > 2)
        return;
    QTimer::singleShot(0, this, [this, attempt] { focus(attempt + 1); });
}

void NoteDraft::toggleMark(Mark mark) {
    if (!view)
        return;
    QTextCursor cursor = view->textCursor();
    // With several lines selected, only the first one is changed.
    const QTextBlock block = view->document()->findBlock(cursor.selectionStart());
    const QString line = block.text();
    const std::optional<NoteMark::Match> found = matchOf(line);
    const QString body = found ? line.mid(found->mark.size()) : line;
    NoteItem::Kind kind = NoteItem::Kind::bullet;
    QString wanted = QStringLiteral("- ");
    if (mark == Mark::box) {
        kind = NoteItem::Kind::todo;
        wanted = QStringLiteral("- [ ] ");
    } else if (mark == Mark::number) {
        kind = NoteItem::Kind::numbered;
        wanted = QStringLiteral("1. ");
        const QTextBlock above = block.previous();
        if (above.isValid())
            if (const std::optional<NoteMark::Match> previous = matchOf(above.text());
                previous && previous->kind == NoteItem::Kind::numbered)
                wanted = NoteMark::continued(itemOf(above.text(), *previous));
    }
    // An open and a ticked box are different kinds: a box on a ticked line opens it.
    const bool same = found && found->kind == kind && !(kind == NoteItem::Kind::todo && found->done);
    QTextCursor edit(block);
    // The selection stops before the line break, so replacing it leaves the neighbouring lines
    // alone.
    edit.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    edit.insertText(same ? body : wanted + body);
    setText(textOf(view->document()));
    focus();
}

void NoteDraft::wrapSelection(const QString& marker) {
    if (!view)
        return;
    QTextCursor cursor = view->textCursor();
    const qsizetype size = marker.size();
    if (!cursor.hasSelection()) {
        cursor.insertText(marker + marker);
        // For the marker "**" this inserts four characters and steps back two, to the middle.
        cursor.setPosition(cursor.position() - int(size));
        view->setTextCursor(cursor);
    } else {
        const int start = cursor.selectionStart();
        const QString selected = textOf(view->document()).mid(start, cursor.selectionEnd() - start);
        // The length test keeps the two markers from overlapping: with "**", the selection "***"
        // begins and ends with the marker but is too short to unwrap, so it is wrapped.
        if (selected.size() >= 2 * size && selected.startsWith(marker) && selected.endsWith(marker)) {
            cursor.insertText(selected.mid(size, selected.size() - 2 * size));
        } else {
            cursor.insertText(marker + selected + marker);
            // Selects the text again without its markers: "milk" at 5 wrapped in "**" is selected
            // from 7 to 11.
            cursor.setPosition(start + int(size));
            cursor.setPosition(start + int(size + selected.size()), QTextCursor::KeepAnchor);
            view->setTextCursor(cursor);
        }
    }
    setText(textOf(view->document()));
}

} // namespace quillane
