#pragma once

#include "core/Door.h"

#include <QWidget>

class QKeyEvent;
class QLabel;

namespace quillane {

class PillButton;

// Records the system-wide shortcut of one door: a click arms it, the next key with a
// modifier becomes the door's shortcut (stored, then grabbed again by the shell); Esc or a
// click elsewhere cancels; a combination another door has is refused; "Clear" removes the
// shortcut. While it records, the program gives back its own grabs so the key reaches it.
class HotkeyRecorder : public QWidget {
    Q_OBJECT
public:
    enum class State { idle, recording, conflict };

    HotkeyRecorder(Door door, bool requiresModifier, QWidget* parent = nullptr);
    ~HotkeyRecorder() override;

    State state() const { return state_; }
    // What the recorder shows now.
    QString shownText() const;
    bool heldElsewhere() const { return heldElsewhere_; }
    QWidget* recorderButton() const;
    PillButton* clearButton() const { return clear_; }

    // Judges one key press while recording; true when it is used up here.
    bool take(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Face;
    void listen();
    void stop();
    void clearShortcut();
    void refresh();
    void readHeldElsewhere();
    static bool isModifierKey(int key);

    Door door_;
    bool requiresModifier_;
    State state_ = State::idle;
    bool heldElsewhere_ = false;
    bool released_ = false;
    Face* button_ = nullptr;
    PillButton* clear_ = nullptr;
    QLabel* refusal_ = nullptr;
};

} // namespace quillane
