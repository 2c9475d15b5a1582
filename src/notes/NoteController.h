#pragma once

#include "core/Note.h"
#include "core/Tolped.h"
#include "notes/NoteDraft.h"
#include "notes/NoteEditorView.h"
#include "notes/NoteWindow.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QUuid>
#include <functional>
#include <optional>

class QWindow;

namespace quillane {

class Line;

// The one owner of the note panel: opens it for a new note or a note card, places it over the
// card or in the middle of the screen under the pointer, keeps the edited note's rung state in
// step, and on save hangs the new note or rewrites the card, keeping exactly the voice takes
// the saved note names. Esc in the panel or its popovers cancels.
class NoteController : public QObject {
    Q_OBJECT
public:
    static constexpr int margin = 8;

    static NoteController& shared();

    // Filled by the shell: keeps its line panel, which the window manager does not stack,
    // beneath the note panel each time the note panel becomes active.
    std::function<void(QWindow* panel)> keepAboveLine;

    void setLine(Line* line);
    // A fresh draft (the tray's "New note", the rope's "+").
    void newNote();
    // The note card's draft.
    void edit(const Tolped& card);
    void present(NoteDraft* draft);
    // With a note: save it; none: cancel.
    void finish(std::optional<Note> note, std::optional<QUuid> editing);
    void close();

    NoteWindow* window() const { return window_; }
    NoteEditorView* editor() const { return editor_; }
    NoteDraft* draft() const { return draft_; }

    // The panel's top-left over the card (or centred when there is none), kept 8 pt inside the
    // visible frame. Qt's coordinates in and out.
    QPoint originFor(const std::optional<QRectF>& anchor) const;
    // The y-up rule of keeping a panel inside a visible frame (left and bottom margins win on a
    // frame too small), applied to Qt's top-left coordinates.
    static QPoint clamped(QPoint topLeft, QSize size, const QRect& visible);

private:
    NoteController() = default;
    void watchRings();
    void keepTakes(const NoteDraft& draft, const Note& saved);

    QPointer<Line> line_;
    QPointer<NoteWindow> window_;
    QPointer<NoteEditorView> editor_;
    QPointer<NoteDraft> draft_;
    std::optional<quint32> returnFocusTo_;
    bool watchingRings_ = false;
};

} // namespace quillane
