#include "notes/NoteDraft.h"

#include "core/RecordingStore.h"

namespace quillane {

NoteDraft::NoteDraft(QObject* parent) : QObject(parent) {}

NoteDraft::NoteDraft(const Note& note, QObject* parent) : QObject(parent), recording_(note.recording) {
    if (recording_)
        originalRecording_ = recording_->name;
}

void NoteDraft::setRecording(std::optional<Note::Recording> recording) {
    if (recording_ == recording)
        return;
    recording_ = std::move(recording);
    emit recordingChanged();
}

void NoteDraft::adopt(const Note::Recording& take) {
    if (pendingRecording_ && *pendingRecording_ != take.name)
        RecordingStore::discard(*pendingRecording_);
    setRecording(take);
    pendingRecording_ = take.name;
}

} // namespace quillane
