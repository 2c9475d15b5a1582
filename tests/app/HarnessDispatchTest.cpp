/*
 * Checks which developer variable HarnessDispatch picks when several are set in the environment.
 * Each test starts with the known triggers unset and the request files moved away, then adds
 * variables one by one and asks again after each step. The environment belongs to the whole
 * process, so the fixture clears it on both sides of a test.
 */
#include "app/HarnessDispatch.h"
#include "app/FixedTmpFiles.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// The order plays no part here, since the list serves only to unset. A trigger missing from it
// could leak in from the developer's shell or from an earlier test and change the answers.
const char* const everyVariable[] = {
    "QUILLANE_EDITOR_PREVIEW",      "QUILLANE_SETTINGS_SHOT",
    "QUILLANE_ZOOM_SHOT",           "QUILLANE_PRIVACY_PROBE",
    "QUILLANE_SYNC_PROBE",          "QUILLANE_TRANSFER_PROBE",
    "QUILLANE_MENU_PROBE",          "QUILLANE_TRANSLATE_PROBE",
    "QUILLANE_INPLACE_PROBE",       "QUILLANE_TRANSLATE_API_PROBE",
    "QUILLANE_NOTE_SELFTEST",       "QUILLANE_MIC_PROBE",
    "QUILLANE_REC_PROBE",           "QUILLANE_REC_CONCURRENCY_PROBE",
    "QUILLANE_REC_APP_PROBE",       "QUILLANE_REC_PAUSE_PROBE",
    "QUILLANE_REC_PAUSE_APP_PROBE", "QUILLANE_VOLUME_PROBE",
    "QUILLANE_REC_SEEK_PROBE",      "QUILLANE_NOTE_HIT_PROBE",
    "QUILLANE_CAPTURE_SELFTEST",    "QUILLANE_CAPTURE_PREVIEW"};

// Clears every trigger before and after, with the request files in /tmp set aside.
class Dispatch : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear() {
        for (const char* variable : everyVariable)
            qunsetenv(variable);
    }
    // As a member it is built before SetUp() and destroyed after TearDown(), so the request files
    // are out of the way for the whole test.
    test::FixedTmpFiles requestFiles;
};

} // namespace

TEST_F(Dispatch, TheEarliestRowPresentWinsWhateverItsValue) {
    EXPECT_EQ(HarnessDispatch::firstPresentTrigger(), std::nullopt);
    // The variables are set from a later row to an earlier one, so the answer moves with each
    // addition and cannot be explained by the order of setting.
    qputenv("QUILLANE_MENU_PROBE", "/tmp/menu.txt");
    qputenv("QUILLANE_SYNC_PROBE", "");
    EXPECT_EQ(HarnessDispatch::firstPresentTrigger(), "QUILLANE_SYNC_PROBE")
        << "empty counts as present";
    qputenv("QUILLANE_ZOOM_SHOT", "/tmp/zoom.png");
    EXPECT_EQ(HarnessDispatch::firstPresentTrigger(), "QUILLANE_ZOOM_SHOT");
    qputenv("QUILLANE_EDITOR_PREVIEW", "/tmp/picture.png");
    EXPECT_EQ(HarnessDispatch::firstPresentTrigger(), "QUILLANE_EDITOR_PREVIEW");
}

TEST_F(Dispatch, AnEmptyRecordingProbeVariableDoesNotCount) {
    // Unlike QUILLANE_SYNC_PROBE above, this one is passed over when empty, and the later capture
    // preview wins until a value is given.
    qputenv("QUILLANE_REC_PROBE", "");
    qputenv("QUILLANE_CAPTURE_PREVIEW", "/tmp/capture.png");
    EXPECT_EQ(HarnessDispatch::firstPresentTrigger(), "QUILLANE_CAPTURE_PREVIEW");
    qputenv("QUILLANE_REC_PROBE", "/tmp/rec.txt");
    EXPECT_EQ(HarnessDispatch::firstPresentTrigger(), "QUILLANE_REC_PROBE");
}
