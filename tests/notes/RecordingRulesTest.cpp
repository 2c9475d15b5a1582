// The voice take's pure rules: bars from level samples, the meter's level rule, the take's
// whole seconds, the playback gain and its WAV copy, the seek bars, and what the recording
// panel shows in each situation.
#include "notes/NotePlayer.h"
#include "notes/NoteRecorder.h"
#include "notes/PlaybackGain.h"
#include "notes/RecordingBars.h"
#include "notes/RecordingPanelLook.h"

#include <QtEndian>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace quillane;

namespace {

// Each value is its position plus one, so an expected bar shows which sample it was taken from.
QList<int> ramp(int n) {
    QList<int> samples;
    for (int i = 0; i < n; ++i)
        samples.append(i + 1);
    return samples;
}

} // namespace

// Bar k covers samples k*n/20 up to (k+1)*n/20 in whole numbers, and on a rising ramp the largest
// is the last one. With 37 samples bar 1 covers [1,3), so it shows 3. Fewer than twenty samples
// are not stretched but padded with zeros on the left.
TEST(RecordingBars, folds_any_number_of_samples_into_twenty_bars) {
    struct Case {
        int samples;
        QList<int> bars;
    } cases[] = {
        {0, QList<int>(20, 0)},
        // A young take grows in from the right.
        {5, QList<int>(15, 0) + QList<int>{1, 2, 3, 4, 5}},
        {20, ramp(20)},
        // [0,1) [1,2) [2,3) [3,5) [5,6) …: the largest of each range.
        {25, {1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 15, 16, 17, 18, 20, 21, 22, 23, 25}},
        {37, {1, 3, 5, 7, 9, 11, 12, 14, 16, 18, 20, 22, 24, 25, 27, 29, 31, 33, 35, 37}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordingBars::from(ramp(c.samples).mid(0, c.samples)), c.bars) << c.samples << " samples";
}

TEST(RecordingBars, the_meter_skips_silence_and_maps_decibels_linearly) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float db;
        std::optional<int> reading;
    } cases[] = {
        {-110.0f, std::nullopt}, {-109.9f, 0}, {-70.0f, 0}, {-40.0f, 50},
        {-10.0f, 100},           {0.0f, 100},  {std::nanf(""), std::nullopt}, {-inf, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordingBars::reading(c.db), c.reading) << c.db;
    EXPECT_EQ(RecordingBars::level(-20.0f), 83);
}

// 2.5 is the telling case, as rounding halves to even would give 2; 0.0 and 0.4 round to nothing
// and are raised to 1.
TEST(NoteRecorder, a_take_counts_whole_seconds_halves_up_and_at_least_one) {
    const std::pair<double, int> cases[] = {{0.0, 1}, {0.4, 1}, {1.5, 2}, {2.49, 2}, {2.5, 3}};
    for (const auto& [seconds, whole] : cases)
        EXPECT_EQ(NoteRecorder::wholeSeconds(seconds), whole) << seconds;
}

// The gain is the distance from the peak up to -6 dB: -20 needs 14, while -40 would need 34 and is
// held at 24. Half a decibel, as from -6.5, gives no gain at all, but a whole one does.
TEST(PlaybackGain, boosts_quiet_takes_to_minus_six_with_at_most_24_dB) {
    const std::pair<float, std::optional<float>> cases[] = {
        {-7.0f, 1.0f}, {-6.5f, std::nullopt}, {-40.0f, 24.0f}, {-20.0f, 14.0f}, {-6.0f, std::nullopt},
        {-std::numeric_limits<float>::infinity(), 24.0f},
    };
    for (const auto& [peak, gain] : cases)
        EXPECT_EQ(PlaybackGain::gainFor(peak), gain) << peak;
}

// The sizes follow the sample count: 1000 samples of two bytes make 2000 bytes of data, and the
// size field at offset 4 holds 36 more, 2036.
TEST(PlaybackGain, the_copy_header_is_a_plain_mono_16_bit_wave) {
    const QByteArray header = PlaybackGain::wavHeader(1000);
    const QByteArray expected = QByteArray::fromHex("52494646" "f4070000" "57415645" "666d7420" "10000000" "0100" "0100"
                                                    "44ac0000" "88580100" "0200" "1000" "64617461" "d0070000");
    EXPECT_EQ(header.toHex(), expected.toHex());
    EXPECT_EQ(qFromLittleEndian<quint32>(PlaybackGain::wavHeader(PlaybackGain::maxCopySamples).constData() + 4),
              quint32(36 + 2 * PlaybackGain::maxCopySamples));
    // The limit is exact: at 2147483629 samples the size is 4294967294, and one sample more gives
    // 4294967296, which no longer fits in 32 bits.
    EXPECT_LT(36 + 2 * PlaybackGain::maxCopySamples, qint64(1) << 32);
    EXPECT_GE(36 + 2 * (PlaybackGain::maxCopySamples + 1), qint64(1) << 32);
}

// Full scale is 32767 both ways, so -1.0 gives -32767, not -32768. 0.5 scales to 16383.5 and is
// cut to 16383; 0.5 times 4 is clipped to 1; NaN becomes silence.
TEST(PlaybackGain, copy_samples_are_clipped_at_full_scale_and_truncated) {
    const struct {
        float sample, factor;
        qint16 value;
    } cases[] = {{0.5f, 1.0f, 16383}, {0.5f, 4.0f, 32767}, {-0.9f, 2.0f, -32767}, {-1.0f, 1.0f, -32767},
                 {0.0f, 15.85f, 0},   {std::nanf(""), 1.0f, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(PlaybackGain::copySample(c.sample, c.factor), c.value) << c.sample << " × " << c.factor;
}

// The bar is the fraction times twenty, held within 0 to 19: 0.9 gives 18, and 1.0 would give 20,
// one past the last bar.
TEST(NotePlayer, a_fraction_of_the_wave_falls_on_one_of_twenty_bars) {
    const std::pair<double, int> cases[] = {{-0.5, 0}, {0.0, 0}, {0.5, 10}, {0.9, 18}, {1.0, 19}, {1.5, 19}};
    for (const auto& [fraction, bar] : cases)
        EXPECT_EQ(NotePlayer::barAt(fraction), bar) << fraction;
    // Bar 19 of a 0.3 s take would fall at 0.285 s: held 0.02 s short of the end.
    EXPECT_NEAR(NotePlayer::seekTime(0.3, 19), 0.28, 1e-9);
    EXPECT_NEAR(NotePlayer::seekTime(10.0, 10), 5.0, 1e-9);
    // This take is shorter than the 0.02 s margin, so its end less the margin is negative and the
    // time is held at 0.
    EXPECT_EQ(NotePlayer::seekTime(0.01, 0), 0.0);
}

// Where states overlap, a new take overrides removed; a pending replacement hides play and remove
// and warns, while a pending removal hides only remove.
TEST(RecordingPanelLook, each_situation_shows_its_row_of_controls) {
    using L = RecordingPanelLook;
    const QList<int> bars(20, 40);
    struct Case {
        const char* name;
        L::Situation situation;
        L::Record record;
        L::Pause pause;
        L::Wave wave;
        // Minutes do not roll over into hours: 3605 seconds read 60:05.
        QString clock;
        // Shown and enabled are separate flags, compared even for a hidden control: with a
        // replacement pending, play is hidden yet still enabled.
        bool play, playEnabled, remove, removeEnabled, confirmation, warning, removedNote;
        QString help;
    } cases[] = {
        {"nothing yet", {}, L::Record::microphone, L::Pause::hidden, L::Wave::idleLine, "0:00", true, false, true, false,
         false, false, false, "Record"},
        {"a take", {.hasTake = true, .takeSeconds = 75, .takeBars = bars}, L::Record::microphone, L::Pause::hidden,
         L::Wave::bars, "1:15", true, true, true, true, false, false, false, "Re-record"},
        {"recording", {.isRecording = true, .elapsed = 3605, .levels = bars}, L::Record::square, L::Pause::pause,
         L::Wave::bars, "60:05", true, false, true, false, false, false, false, "Stop"},
        {"paused", {.isRecording = true, .isPaused = true, .elapsed = 7, .levels = bars}, L::Record::square,
         L::Pause::play, L::Wave::bars, "0:07 · Paused", true, false, true, false, false, false, false, "Stop"},
        {"replace pending", {.hasTake = true, .takeSeconds = 4, .takeBars = bars, .confirmingReplace = true},
         L::Record::microphone, L::Pause::hidden, L::Wave::bars, "0:04", false, true, false, true, true, true, false,
         "Re-record"},
        {"removal pending", {.hasTake = true, .takeSeconds = 4, .takeBars = bars, .confirmingRemoval = true},
         L::Record::microphone, L::Pause::hidden, L::Wave::bars, "0:04", true, true, false, true, true, false, false,
         "Re-record"},
        {"removed", {.removed = true}, L::Record::microphone, L::Pause::hidden, L::Wave::idleLine, "0:00", true, false,
         true, false, false, false, true, "Record"},
        {"removed, then a new take", {.hasTake = true, .takeSeconds = 2, .takeBars = bars, .removed = true},
         L::Record::microphone, L::Pause::hidden, L::Wave::bars, "0:02", true, true, true, true, false, false, false,
         "Re-record"},
    };
    for (const Case& c : cases) {
        const L look = L::of(c.situation);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(look.record, c.record);
        EXPECT_EQ(look.pause, c.pause);
        EXPECT_EQ(look.wave, c.wave);
        EXPECT_EQ(look.clock, c.clock);
        EXPECT_EQ(look.showPlay, c.play);
        EXPECT_EQ(look.playEnabled, c.playEnabled);
        EXPECT_EQ(look.showRemove, c.remove);
        EXPECT_EQ(look.removeEnabled, c.removeEnabled);
        EXPECT_EQ(look.showConfirmation, c.confirmation);
        EXPECT_EQ(look.showWarning, c.warning);
        EXPECT_EQ(look.showRemovedNote, c.removedNote);
        EXPECT_EQ(look.recordHelp, c.help);
        // Twenty bars are there even for a situation that brings none.
        EXPECT_EQ(look.bars.size(), 20);
    }
}

TEST(RecordingPanelLook, bars_fill_in_clay_only_while_the_drafts_own_take_plays) {
    using L = RecordingPanelLook;
    L::Situation playing{.hasTake = true, .takeSeconds = 4, .takeBars = QList<int>(20, 50), .takePlays = true,
                         .playedBars = 5};
    const L look = L::of(playing);
    // playedBars of 5 inks indexes 0 to 4, so index 5 is the first unplayed one.
    EXPECT_EQ(look.inks.count(L::Ink::played), 5);
    EXPECT_EQ(look.inks.first(), L::Ink::played);
    EXPECT_EQ(look.inks[5], L::Ink::unplayed);
    playing.takePlays = false;  // another note's take plays
    // playedBars is still 5 here, so takePlays alone turns the fill off.
    EXPECT_EQ(L::of(playing).inks.count(L::Ink::played), 0);
    EXPECT_EQ(L::of({.isRecording = true, .isPaused = true, .levels = QList<int>(20, 1)}).inks.first(),
              L::Ink::livePaused);
}

// The rise runs from level 10 to 100, not from 0: 55 is halfway, so 2 + 14/2 = 9. Levels outside
// that range are held at the end heights.
TEST(RecordingPanelLook, bar_heights_run_from_two_to_sixteen_points) {
    const std::pair<int, double> cases[] = {{-5, 2}, {0, 2}, {10, 2}, {55, 9}, {100, 16}, {140, 16}};
    for (const auto& [level, height] : cases)
        EXPECT_DOUBLE_EQ(RecordingPanelLook::barHeight(level), height) << level;
}
