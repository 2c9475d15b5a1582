#pragma once

#include <QFrame>
#include <QPointer>

namespace quillane {

// A popover of the note editor: a popup window under its button, closed by a click outside
// it; a click on another control of the panel closes it and reaches that control too, and one
// on its own button closes it and says so (anchorPressed). Esc in it cancels the whole note
// and Ctrl+S saves it, as in the panel itself.
class NotePopover : public QFrame {
    Q_OBJECT
public:
    explicit NotePopover(QWidget* content, QWidget* parent = nullptr);

    // Opens under `button`, centred on it.
    void showUnder(QWidget* button);

signals:
    void escapePressed();
    void savePressed();
    void closed();
    // A press on the popover's own button closed it.
    void anchorPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Hands a press that closed the popover to the control of the panel under it.
    void passOn(QWidget* target, const QMouseEvent& press) const;

    QPointer<QWidget> anchor_;
};

} // namespace quillane
