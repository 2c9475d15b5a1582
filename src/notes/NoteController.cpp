/*
 * Runs one note-editing session at a time. present() closes whatever is open, then ties a draft,
 * its editor and a window together through callbacks; saving and cancelling both end in finish(),
 * which calls close() and, for a save, passes the note to the line. The draft's committed flag and
 * its record of takes decide which recording files close() and keepTakes() delete. The session's
 * objects are held by QPointer, so they read as null once destroyed.
 */
#include "notes/NoteController.h"

#include "core/CallIfSet.h"
#include "core/Line.h"
#include "core/Payload.h"
#include "core/RecordingStore.h"
#include "notes/NoteDraft.h"
#include "notes/NotePopover.h"
#include "notes/NoteEditorView.h"
#include "notes/NotePlayer.h"
#include "notes/NoteRecorder.h"
#include "notes/NoteWindow.h"
#include "notes/ReminderScheduler.h"
#include "platform/DesktopWindows.h"
#include "platform/WindowStates.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace quillane {

namespace {

const QSize panelSize(NoteEditorView::panelWidth, NoteEditorView::panelHeight);

QScreen* screenUnderPointer() {
    if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos()))
        return screen;
    return QGuiApplication::primaryScreen();
}

std::optional<Note> noteOf(const Tolped& card) {
    if (const Payload::NoteCase* note = card.payload.asNote())
        return note->note;
    return std::nullopt;
}

} // namespace

NoteController& NoteController::shared() {
    static NoteController* controller = new NoteController();
    return *controller;
}

void NoteController::setLine(Line* line) { line_ = line; }

void NoteController::newNote() { present(new NoteDraft()); }

void NoteController::edit(const Tolped& card) {
    std::optional<Note> note = noteOf(card);
    if (!note)
        return;
    std::optional<QRectF> anchor;
    if (line_) {
        line_->acknowledgeReminder(card.id);
        // The card passed in may be an older copy, so the line's present note with the same id
        // wins.
        for (const Tolped& hanging : line_->notes())
            if (hanging.id == card.id)
                if (std::optional<Note> current = noteOf(hanging))
                    note = current;
        if (const auto found = line_->hitRects().constFind(card.id); found != line_->hitRects().constEnd())
            anchor = *found;
    }
    present(new NoteDraft(*note, card.id, anchor));
}

void NoteController::present(NoteDraft* draft) {
    // Closing first lets the previous draft's unsaved take be dropped while draft_ still points to
    // that draft.
    close();
    const std::optional<QUuid> editing = draft->editing;
    auto* editor = new NoteEditorView(draft, [this, editing](std::optional<Note> note) { finish(note, editing); });
    // The live commit writes the reminder (with the text and tint typed so far) but keeps the
    // stored note's recording: a take of this editing may yet be thrown away.
    draft->commitLive = [this, editing](const Note& note) {
        if (!editing || !line_)
            return;
        Note live = note.tidied();
        live.recording.reset();
        for (const Tolped& hanging : line_->notes())
            if (hanging.id == *editing)
                if (const std::optional<Note> stored = noteOf(hanging))
                    live.recording = stored->recording;
        line_->rewrite(*editing, live);
    };
    auto* window = new NoteWindow(editor);
    // The window owns the draft from here on, so deleting the window deletes both unless finish()
    // has detached the draft.
    draft->setParent(window);
    window_ = window;
    editor_ = editor;
    draft_ = draft;
    window->onFocus = [this, window] {
        callIfSet(keepAboveLine, window->windowHandle());
        if (draft_)
            draft_->focus();
    };
    window->onEscape = [this] {
        finish(std::nullopt, draft_ ? draft_->editing : std::nullopt);
    };
    // Must be read before the note window is presented, while the earlier window is still the
    // active one.
    returnFocusTo_ = WindowStates::activeWindow();
    window->move(originFor(draft->anchor));
    window->present();
    watchRings();
    // By the next turn close() may have hidden the window, hence the test; with the window as
    // context, the call is dropped if it has been destroyed.
    QTimer::singleShot(0, window, [window] {
        if (window->isVisible())
            window->onFocus();
    });
}

void NoteController::close() {
    // finish() sets committed before it calls close(), so only an abandoned draft loses its
    // pending take here.
    if (draft_ && !draft_->committed && draft_->pendingRecording())
        RecordingStore::discard(*draft_->pendingRecording());
    NoteRecorder::shared().cancel();
    NotePlayer::shared().stop();
    if (window_) {
        // Emptied before hiding, so window events that come before the deferred deletion no longer
        // reach the controller.
        window_->onFocus = [] {};
        window_->onEscape = [] {};
        window_->hide();
        window_->deleteLater();
        // The window that had the keyboard before the note gets it back.
        if (returnFocusTo_)
            DesktopWindows::activate(*returnFocusTo_);
    }
    window_.clear();
    editor_.clear();
    draft_.clear();
    returnFocusTo_.reset();
}

void NoteController::finish(std::optional<Note> note, std::optional<QUuid> editing) {
    QPointer<NoteDraft> draft = draft_;
    if (!note) {
        close();
        return;
    }
    Note saved = note->tidied();
    // Only a new note is dropped for being blank; an edited card is rewritten even when emptied.
    if (!editing && saved.isBlank()) {
        close();
        return;
    }
    // Kept alive past close(): its take bookkeeping decides the files below.
    NoteDraft* keeper = draft;
    if (keeper) {
        // Without this flag close() would delete the take that is being saved; clearing the parent
        // takes the draft out of the window's ownership.
        keeper->committed = true;
        keeper->setParent(nullptr);
    }
    close();
    bool reached = false;
    if (line_) {
        // A card taken down meanwhile: the note hangs as new, without a take whose file is gone.
        if (!editing || !line_->rewrite(*editing, saved)) {
            if (saved.recording && !QFileInfo::exists(RecordingStore::pathOf(saved.recording->name).value_or(QString())))
                saved.recording.reset();
            line_->hang(saved);
        }
        reached = true;
    }
    if (keeper) {
        // Without a line the note was stored nowhere, so neither take is deleted.
        if (reached)
            keepTakes(*keeper, saved);
        keeper->deleteLater();
    }
}

void NoteController::keepTakes(const NoteDraft& draft, const Note& saved) {
    // With original take A and pending take B, a saved note naming B deletes A, one naming A
    // deletes B, and one without a recording deletes both.
    const std::optional<QString> kept = saved.recording ? std::optional(saved.recording->name) : std::nullopt;
    for (const std::optional<QString>& take : {draft.originalRecording(), draft.pendingRecording()})
        if (take && take != kept)
            RecordingStore::discard(*take);
}

void NoteController::watchRings() {
    // present() runs for each note, but the connection lasts as long as the controller; a second
    // one would handle each ring twice.
    if (watchingRings_)
        return;
    watchingRings_ = true;
    connect(&ReminderScheduler::shared(), &ReminderScheduler::noteReminderFired, this, [this](const QUuid& id) {
        // A new note has no editing id and so matches no ring. A draft with a repeat rule is left
        // alone: only a one-time reminder is marked as fired.
        if (id.isNull() || !draft_ || draft_->editing != id || draft_->remindRule())
            return;
        draft_->setRemindFired(true);
    });
}

QPoint NoteController::originFor(const std::optional<QRectF>& anchor) const {
    QScreen* screen = screenUnderPointer();
    const QRect visible = screen ? screen->availableGeometry() : QRect();
    QPoint topLeft;
    // The anchor is relative to the line's panel, so the panel's corner is added to get screen
    // coordinates; without a line that is impossible and the panel is centred.
    if (anchor && !anchor->isNull() && line_) {
        const QRectF panel = line_->panelFrame();
        topLeft = QPointF(panel.left() + anchor->left(), panel.top() + anchor->top()).toPoint();
    } else if (screen) {
        // The frame's true middle: QRect::center() lies half a pixel up and left of it.
        topLeft = (QRectF(visible).center() - QPointF(panelSize.width() / 2.0, panelSize.height() / 2.0)).toPoint();
    }
    return screen ? clamped(topLeft, panelSize, visible) : topLeft;
}

QPoint NoteController::clamped(QPoint topLeft, QSize size, const QRect& visible) {
    // In y-up terms: y is the panel's bottom edge measured up from the frame's bottom.
    const auto clamp = [](double origin, double min, double extent, double length) {
        const double lower = min + margin;
        const double upper = min + extent - length - margin;
        return std::min(std::max(origin, lower), std::max(lower, upper));
    };
    const double x = clamp(topLeft.x(), visible.left(), visible.width(), size.width());
    // top() + height() is the true lower edge, whereas QRect::bottom() is one less. With a frame
    // from 0 to 1080 and a panel 300 high at y 900, bottomUp is -120, the clamp raises it to 8,
    // and the returned y is 1080 - 8 - 300 = 772.
    const double bottomUp = double(visible.top() + visible.height()) - (topLeft.y() + size.height());
    const double yUp = clamp(bottomUp, 0, visible.height(), size.height());
    return QPoint(int(x), int(visible.top() + visible.height() - yUp - size.height()));
}

} // namespace quillane
