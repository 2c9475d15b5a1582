#pragma once

#include "core/Note.h"
#include "notes/NotePopover.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace quillane {

class EditorButton;
class NoteDraft;
class NoteTextView;

// What fills the note panel: a drag strip with the close button (which saves), the note's
// paper with its text, a hairline, and the toolbar (bold, the three list marks, recording,
// reminder and tint popovers, Save). It reports the end of editing through `finished`: the
// tidied note to save, or none to close without saving. Dragging the strip moves the panel.
class NoteEditorView : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 320;
    static constexpr int panelHeight = 236;

    NoteEditorView(NoteDraft* draft, std::function<void(std::optional<Note>)> finished, QWidget* parent = nullptr);

    NoteTextView* textView() const { return text_; }
    void save();
    void cancel();

    // The toolbar's buttons by name ("bold", "bullet", "number", "box", "recording", "reminder",
    // "tint", "save", "close"), for the popovers' anchors and for tests.
    EditorButton* button(const QString& name) const;
    NotePopover* openPopover() const { return popover_; }

    // A point in Qt's global coordinates as the y-up coordinates of the desktop (origin at the
    // primary screen's bottom-left), for the drag's log line.
    static QPointF yUp(QPointF global);
    // Where a drag puts the panel's origin: where it began, moved as far as the pointer since.
    static QPointF draggedOrigin(QPointF startOrigin, QPointF startPointer, QPointF pointer);
    // Whether the recording popover opens again after it closed: while a take runs.
    static bool reopensRecording(bool takeRuns) { return takeRuns; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeStrip();
    QWidget* makeToolbar();
    void pressRecording();
    void togglePopover(const QString& name, const std::function<QWidget*()>& content);
    void dragTo(QPointF global);

    QPointer<NoteDraft> draft_;
    std::function<void(std::optional<Note>)> finished_;
    NoteTextView* text_ = nullptr;
    QWidget* strip_ = nullptr;
    QHash<QString, EditorButton*> buttons_;
    QPointer<NotePopover> popover_;
    QString popoverName_;
    std::optional<QPointF> dragStartScreen_;
    std::optional<QPointF> dragStartOrigin_;
};

} // namespace quillane
