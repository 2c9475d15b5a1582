// The recording panel driving the real recorder and player, offscreen.
#include "notes/NoteDraft.h"
#include "notes/NotePlayer.h"
#include "notes/NoteRecorder.h"
#include "notes/RecordingPanel.h"
#include "voice/VoiceSession.h"

#include <QFileInfo>

using namespace quillane;
using namespace quillane::test;

namespace {

// Works the panel by calling its press methods, leaves the recording and playing to the shared
// recorder and player, and checks the result in panel.look(), the draft and the recordings folder.
// One pressRecord starts a take and the next stops it and hands it to the draft, with
// recordingRuns waiting in between. The recorder and player outlive each panel, so TearDown
// cancels an open take and stops playback before the base class resets the tone.
class Panel : public VoiceTest {
protected:
    void TearDown() override {
        NoteRecorder::shared().cancel();
        NotePlayer::shared().stop();
        VoiceTest::TearDown();
    }
    bool recordingRuns() {
        // qWaitFor keeps events running while it waits, which the start needs to complete. The 0.3
        // seconds make sure that a stop right afterwards has some audio to keep.
        return QTest::qWaitFor(
            [] { return NoteRecorder::shared().isRecording() && NoteRecorder::shared().currentTime() >= 0.3; }, 20000);
    }
};

} // namespace

TEST_F(Panel, record_then_stop_hands_the_take_to_the_draft) {
    NoteDraft draft;
    RecordingPanel panel(&draft);
    panel.pressRecord();
    ASSERT_TRUE(recordingRuns());
    EXPECT_EQ(panel.look().record, RecordingPanelLook::Record::square);
    panel.pressPause();
    EXPECT_EQ(panel.look().pause, RecordingPanelLook::Pause::play);
    EXPECT_TRUE(panel.look().clock.endsWith(" · Paused"));
    panel.pressRecord();  // stops while paused
    ASSERT_TRUE(draft.recording());
    // A take made during this editing is the draft's pending one; a take that came with the note
    // is its originalRecording.
    EXPECT_EQ(draft.pendingRecording(), draft.recording()->name);
    EXPECT_EQ(panel.look().clock, RecordingPanelLook::clockText(draft.recording()->seconds));
    EXPECT_TRUE(panel.look().playEnabled);
}

TEST_F(Panel, rerecording_waits_for_confirmation_and_replaces_the_pending_take) {
    NoteDraft draft;
    RecordingPanel panel(&draft);
    panel.pressRecord();
    ASSERT_TRUE(recordingRuns());
    panel.pressRecord();
    ASSERT_TRUE(draft.recording());
    const QString first = draft.recording()->name;

    // With a take already in the draft, this press only raises the warning. Cancelling leaves the
    // first take in place, and recording starts only after pressConfirm.
    panel.pressRecord();
    EXPECT_TRUE(panel.look().showWarning);
    EXPECT_FALSE(NoteRecorder::shared().isRecording());
    panel.pressCancel();
    EXPECT_EQ(draft.recording()->name, first);

    panel.pressRecord();
    panel.pressConfirm();
    ASSERT_TRUE(recordingRuns());
    EXPECT_EQ(draft.recording()->name, first);  // the old take stays until the new one is adopted
    panel.pressRecord();
    ASSERT_TRUE(draft.recording());
    EXPECT_NE(draft.recording()->name, first);
    // The take recorded earlier in this editing and now replaced is gone.
    EXPECT_FALSE(QFileInfo::exists(*RecordingStore::pathOf(first)));
}

TEST_F(Panel, a_confirmed_removal_clears_the_draft_but_deletes_no_file) {
    const QString name = writeTake(1.0, 0.9);
    Note note;
    note.recording = Note::Recording{name, 1, QList<int>(20, 60)};
    NoteDraft draft(note);
    RecordingPanel panel(&draft);
    // The take came with the note, which sets it apart from the replaced take in the test above:
    // here the file must outlive the removal.
    EXPECT_EQ(draft.originalRecording(), name);
    panel.pressPlay();
    EXPECT_EQ(NotePlayer::shared().playingName(), name);
    // Pressed while the take plays, so confirming has to stop the player as well as clear the
    // draft.
    panel.pressRemove();
    EXPECT_TRUE(panel.look().showConfirmation);
    panel.pressConfirm();
    EXPECT_EQ(draft.recording(), std::nullopt);
    EXPECT_EQ(NotePlayer::shared().playingName(), std::nullopt);
    EXPECT_TRUE(panel.look().showRemovedNote);
    EXPECT_EQ(panel.look().wave, RecordingPanelLook::Wave::idleLine);
    EXPECT_TRUE(QFileInfo::exists(*RecordingStore::pathOf(name)));
}

TEST_F(Panel, the_clock_turns_each_second_as_the_take_reaches_it) {
    NoteDraft draft;
    RecordingPanel panel(&draft);
    NoteRecorder& recorder = NoteRecorder::shared();
    struct Turn {
        QString clock;
        double at;
    };
    QList<Turn> turns;
    // Collected from the signal, so each clock text is paired with the recorder's time at the
    // change. The panel is the context object, which ends the connection when the panel goes.
    QObject::connect(&recorder, &NoteRecorder::elapsedChanged, &panel, [&] {
        if (recorder.isRecording())
            turns.append({panel.look().clock, recorder.currentTime()});
    });
    panel.pressRecord();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.elapsed() >= 3; }, 20000));
    panel.pressRecord();
    // Every second shows, none skipped, each within a tick (and a busy machine's margin) of
    // the moment the take reaches it.
    ASSERT_GE(turns.size(), 3);
    for (int second = 1; second <= 3; ++second) {
        SCOPED_TRACE(second);
        // A skipped second would shift the entries: without second 2, turns[1] would hold the text
        // of second 3 and fail to match.
        const Turn& turn = turns[second - 1];
        EXPECT_EQ(turn.clock, RecordingPanelLook::clockText(second));
        // The clock may not run ahead of the take. For second 2, times from 2.0 up to but not
        // including 2.25 pass.
        EXPECT_GE(turn.at, second);
        EXPECT_LT(turn.at, second + 0.25);
    }
}
