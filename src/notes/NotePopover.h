#pragma once

#include <QFrame>

namespace quillane {

// A popover of the note editor: a popup window under its button, closed by a click outside
// it. Esc in it cancels the whole note, as in the panel itself.
class NotePopover : public QFrame {
    Q_OBJECT
public:
    explicit NotePopover(QWidget* content, QWidget* parent = nullptr);

    // Opens under `button`, centred on it.
    void showUnder(QWidget* button);

signals:
    void escapePressed();
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

} // namespace quillane
