#pragma once

#include "core/Note.h"

#include <QObject>
#include <QString>
#include <optional>

namespace quillane {

// The note the editor shows, while it is edited, and the bookkeeping that decides which voice
// takes survive the editing: `originalRecording` is the take the note had when the editor
// opened, `pendingRecording` the latest take recorded since and not yet saved.
class NoteDraft : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<Note::Recording> recording READ recording WRITE setRecording NOTIFY recordingChanged)
public:
    // A new, empty note.
    explicit NoteDraft(QObject* parent = nullptr);
    // The note as stored.
    explicit NoteDraft(const Note& note, QObject* parent = nullptr);

    const std::optional<Note::Recording>& recording() const { return recording_; }
    void setRecording(std::optional<Note::Recording> recording);

    const std::optional<QString>& pendingRecording() const { return pendingRecording_; }
    const std::optional<QString>& originalRecording() const { return originalRecording_; }

    // A new take replaces the note's recording; a take recorded earlier in this editing and now
    // replaced is deleted at once. The original take is left to the save.
    void adopt(const Note::Recording& take);

signals:
    void recordingChanged();

private:
    std::optional<Note::Recording> recording_;
    std::optional<QString> pendingRecording_;
    std::optional<QString> originalRecording_;
};

} // namespace quillane
