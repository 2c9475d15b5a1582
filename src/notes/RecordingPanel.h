#pragma once

#include "notes/RecordingPanelLook.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace quillane {

class NoteDraft;

// The small panel of the note editor's recording popover: records, pauses, resumes, replaces,
// plays and removes the voice take of the note being edited. It keeps no take of its own: it
// drives the one recorder and player, hands each finished take to the draft, and redraws from
// what the draft, the recorder and the player publish.
class RecordingPanel : public QWidget {
    Q_OBJECT
public:
    explicit RecordingPanel(NoteDraft* draft, QWidget* parent = nullptr);

    RecordingPanelLook look() const;

    // The controls, as a user presses them.
    void pressRecord();
    void pressPause();
    void pressPlay();
    void pressRemove();
    void pressCancel();
    void pressConfirm();

private:
    RecordingPanelLook::Situation situation() const;
    void beginRecording();
    void refresh();
    QPushButton* textButton(const QString& english, void (RecordingPanel::*press)());

    QPointer<NoteDraft> draft_;
    bool confirmingRemoval_ = false;
    bool confirmingReplace_ = false;
    bool removed_ = false;

    QLabel* clock_ = nullptr;
    QWidget* recordButton_ = nullptr;
    QWidget* pauseButton_ = nullptr;
    QWidget* wave_ = nullptr;
    QLabel* error_ = nullptr;
    QLabel* warning_ = nullptr;
    QPushButton* play_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* confirm_ = nullptr;
    QLabel* removedNote_ = nullptr;
};

} // namespace quillane
