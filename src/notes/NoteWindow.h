#pragma once

#include <QWidget>
#include <functional>

namespace quillane {

// The floating note panel: a frameless tool window above the others on every desktop that
// takes the keyboard when shown (unlike the line panel), so that typed keys land in the note.
// Without a compositor it is cut to its rounded shape. Esc in it cancels the note.
class NoteWindow : public QWidget {
    Q_OBJECT
public:
    explicit NoteWindow(QWidget* content);

    std::function<void()> onFocus = [] {};
    std::function<void()> onEscape = [] {};

    // Shows, raises and activates the panel.
    void present();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
};

} // namespace quillane
