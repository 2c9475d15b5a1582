/*
 * Checks how notes with a voice recording are stored, drawn, played, dragged and filtered, using
 * made-up notes and sound levels. Each group function computes its results first and then turns
 * them into report lines through line(), which picks the ok or the WRONG text; a failed check does
 * not stop the others. run() joins the five groups in a fixed order. The last line is the
 * exception: it states the microphone permission without judging it.
 */
#include "probes/NoteRecordingSelfTest.h"

#include "core/Line.h"
#include "core/LineFilters.h"
#include "core/NoteCardLayout.h"
#include "core/NoteTintChoice.h"
#include "core/NoteTintFilter.h"
#include "core/Payload.h"
#include "lineui/GrabView.h"
#include "lineui/Layout.h"
#include "lineui/NoteRecordingStrip.h"
#include "notes/MicrophonePermission.h"
#include "notes/NoteEditorView.h"
#include "notes/NotePlayer.h"
#include "notes/PlaybackGain.h"
#include "notes/RecordingBars.h"
#include "notes/RecordingPanelLook.h"
#include "probes/HarnessKit.h"

#include <QJsonDocument>
#include <cmath>

namespace quillane {

namespace {

using K = HarnessKit;
using Choice = NoteTintChoice;

const Note::Recording probeRecording{QStringLiteral("probe.m4a"), 12, {10, 40, 80, 25}};

// The text line with index 1 is an open checkbox, which the tick check toggles; the Chinese text
// also takes non-ASCII characters through the JSON round trips.
Note probeNote() {
    Note note;
    note.text = QStringLiteral("标题\n- [ ] 买牛奶");
    note.recording = probeRecording;
    return note;
}

// Both texts are built before one is chosen, so the expressions in them must hold for failed
// results too; that is why first() and spread() accept an empty list.
QString line(bool holds, const QString& ok, const QString& wrong) { return holds ? ok : wrong; }

// The parentheses matter: repeated(3, 30) is {30, 30, 30}, while braces would make the two-element
// list {3, 30}.
QList<int> repeated(int count, int value) { return QList<int>(count, value); }

int first(const QList<int>& bars) { return bars.isEmpty() ? 0 : bars.first(); }

int spread(const QList<int>& bars) {
    if (bars.isEmpty())
        return 0;
    const auto [low, high] = std::minmax_element(bars.begin(), bars.end());
    return *high - *low;
}

// Keeps a decimal point on whole numbers: 28 becomes "28.0", while 28.5 and texts with an exponent
// stay as they are.
QString shortest(double value) {
    const QString text = QString::number(value);
    return text.contains(QLatin1Char('.')) || text.contains(QLatin1Char('e')) ? text : text + QStringLiteral(".0");
}

QString choicesText(const QList<Choice>& choices) {
    QStringList names;
    for (Choice choice : choices)
        names.append(rawValue(choice));
    return QLatin1Char('[') + names.join(QStringLiteral(", ")) + QLatin1Char(']');
}

Tolped noteCard(std::optional<NoteTint> tint, bool voice) {
    Note note;
    note.text = QStringLiteral("x");
    note.tint = tint;
    if (voice)
        note.recording = probeRecording;
    Tolped card;
    card.payload = Payload::note(note);
    return card;
}

QStringList voiceKeeping() {
    const Note p = probeNote();
    Note withoutVoice = p;
    withoutVoice.recording.reset();
    Note voiceOnly = p;
    voiceOnly.text.clear();
    Note blank = voiceOnly;
    blank.recording.reset();

    // Goes through the written bytes, not just the JSON object, so that writing and parsing the
    // text are covered as well.
    const QByteArray noteBytes = QJsonDocument(p.toJson()).toJson(QJsonDocument::Compact);
    bool roundTrip = false;
    // An exception while reading leaves the flag false, so it turns into a WRONG line instead of
    // ending the whole run.
    try {
        roundTrip = Note::fromJson(QJsonDocument::fromJson(noteBytes).object()) == p;
    } catch (...) {
    }
    bool payloadKeeps = false;
    try {
        const QByteArray bytes = QJsonDocument(Payload::note(p).toJson()).toJson(QJsonDocument::Compact);
        const Payload back = Payload::fromJson(QJsonDocument::fromJson(bytes).object());
        payloadKeeps = back.asNote() && back.asNote()->note.recording == probeRecording;
    } catch (...) {
    }
    const std::optional<Note> ticked = p.toggling(1);
    // The two notes differ only in the recording, so the difference of their heights is what the
    // strip adds; 28 is expected, with 0.01 allowed for rounding.
    const double d = NoteCardLayout::arrange(p).fullHeight - NoteCardLayout::arrange(withoutVoice).fullHeight;
    return {
        line(roundTrip, "note recording: round trip ok", "note recording: WRONG round trip lost the voice"),
        line(payloadKeeps, "note recording: payload saves the voice ok", "note recording: WRONG payload lost the voice"),
        line(p.tidied().recording == probeRecording, "note recording: tidy keeps the voice ok",
             "note recording: WRONG tidy lost the voice"),
        line(ticked && ticked->recording == probeRecording, "note recording: tick keeps the voice ok",
             "note recording: WRONG tick lost the voice"),
        line(!voiceOnly.isBlank(), "note recording: voice-only note is a note ok",
             "note recording: WRONG voice-only note was dropped as blank"),
        line(blank.isBlank(), "note recording: blank note stays blank ok", "note recording: WRONG blank note was kept"),
        line(std::abs(d - 28) < 0.01, QStringLiteral("note recording: strip adds %1pt ok").arg(28),
             QStringLiteral("note recording: WRONG strip height ") + shortest(d)),
    };
}

QStringList bars() {
    // 37 samples do not divide evenly into 20 bars, so this also covers groups of unequal size.
    const QList<int> many = RecordingBars::from(repeated(37, 30));
    const double low = RecordingPanelLook::barHeight(10), high = RecordingPanelLook::barHeight(100);
    const int tone = RecordingBars::level(-67), speech = RecordingBars::level(-25);
    // Levels must not be scaled to each take's own peak. Kept as they are, 22 and 75 lie 53 apart,
    // above the 40 asked for; scaled, both takes would look alike.
    const QList<int> soft = RecordingBars::from(repeated(90, 22)), loud = RecordingBars::from(repeated(90, 75));
    const QList<int> steady = RecordingBars::from(repeated(90, 30));
    // Shared out evenly, 100 samples give 5 to a bar: 8 bars at 12 and 12 bars at 78, a spread of
    // 66. The check asks for 50, which leaves room for some blending.
    const QList<int> passages = RecordingBars::from(repeated(40, 12) + repeated(60, 78));
    const QList<int> young = RecordingBars::from({12, 40});
    const QList<int> none = RecordingBars::from({});
    const QList<int> silence = RecordingBars::from(repeated(90, 0));
    // Also true for an empty list, so the size is checked beside it.
    const bool flat = std::all_of(steady.begin(), steady.end(), [](int bar) { return bar == 30; });
    return {
        line(many.size() == 20, "note recording: 20 bars ok", QStringLiteral("note recording: WRONG bars %1").arg(many.size())),
        line(low == 2 && high == 16, QStringLiteral("note bars: height %1..%2pt ok").arg(2).arg(16),
             QStringLiteral("note bars: WRONG height %1..%2pt").arg(shortest(low), shortest(high))),
        line(tone == 5 && speech == 75, "note bars: fixed ruler tone 5 speech 75 ok",
             QStringLiteral("note bars: WRONG ruler tone %1 speech %2").arg(tone).arg(speech)),
        line(first(loud) - first(soft) >= 40,
             QStringLiteral("note bars: soft %1 stays below loud %2 ok").arg(first(soft)).arg(first(loud)),
             "note bars: WRONG soft and loud were stretched alike"),
        line(flat && steady.size() == 20, "note bars: steady sound stays flat ok",
             "note bars: WRONG steady sound was given a wave " + K::listText(steady)),
        line(spread(passages) >= 50, QStringLiteral("note bars: pause and word differ (spread %1) ok").arg(spread(passages)),
             QStringLiteral("note bars: WRONG passages collapsed %1").arg(spread(passages))),
        // A young take grows in from the right: eighteen zeros, then its two samples.
        line(young == repeated(18, 0) + QList<int>{12, 40}, "note bars: short recording grows one bar at a time ok",
             "note bars: WRONG short recording " + K::listText(young)),
        line(none == repeated(20, 0), "note bars: no samples draws a low flat wave ok",
             "note bars: WRONG empty wave " + K::listText(none)),
        line(std::all_of(silence.begin(), silence.end(), [](int bar) { return bar <= 3; }),
             "note bars: silence stays flat ok", "note bars: WRONG silence was amplified " + K::listText(silence)),
    };
}

QStringList playbackAndPanel() {
    // Turns a linear peak into decibels: 0.056 is about -25, 1.0 is 0 and 0.0001 is -80. The peak
    // must be above zero for the logarithm, and a missing gain counts as 0 dB.
    const auto gainOf = [](double peak) {
        return PlaybackGain::gainFor(float(20 * std::log10(peak))).value_or(0.0f);
    };
    const float quiet = gainOf(0.056), loud = gainOf(1.0), noise = gainOf(0.0001);
    // 24 dB is a factor of about 15.85. Full-scale samples must therefore stop at ±32767 instead
    // of wrapping round, while 0.01 comes to about 5193.2 and is cut to 5193.
    const float factor = float(std::pow(10.0, double(noise) / 20));
    const bool sane = PlaybackGain::copySample(1.0f, factor) == 32767 && PlaybackGain::copySample(-1.0f, factor) == -32767 &&
                      PlaybackGain::copySample(0.01f, factor) == qint16(std::trunc(0.01f * factor * 32767.0f));
    GrabView view;
    view.hasRecording = true;
    view.paperHeight = 140;
    const double y = view.paperHeight - 42;
    // Finds the slider's ends by probing: start is the last x that still gives 0, end the first
    // that gives 1, with 0 meaning not found yet. Steps of 0.5 are exact in binary, so the width
    // can be compared with 130 directly.
    double start = 0, end = 0;
    for (double x = 0; x <= 210; x += 0.5) {
        if (view.recordingFraction({x, y}) == 0)
            start = x;
        if (end == 0 && view.recordingFraction({x, y}) == 1)
            end = x;
    }
    // Runs past both ends of 0 to 1, since a press may land outside the track. The value 1.0
    // itself must give bar 19, not 20.
    bool oneOfTwenty = true;
    for (double f = -0.2; f <= 1.2; f += 0.01)
        oneOfTwenty = oneOfTwenty && NotePlayer::barAt(f) >= 0 && NotePlayer::barAt(f) < 20;
    bool playhead = true;
    // Includes 20, one past the last bar index, where a finished recording must still have its
    // playhead on a bar.
    for (int played = 0; played <= 20; ++played) {
        const NoteRecordingStrip strip(probeRecording, Qt::black, probeRecording.name, played);
        playhead = playhead && strip.headIndex() >= 0 && strip.headIndex() < 20;
    }
    // The origin is worked out from where the drag began, not from the last position: 600 + (830 -
    // 812) = 618 and 404 + (600 - 640) = 364. Repeating the call gives the same point, so moves do
    // not add up.
    const QPointF dragged = NoteEditorView::draggedOrigin({600, 404}, {812, 640}, {830, 600});
    const bool idempotent = NoteEditorView::draggedOrigin({600, 404}, {812, 640}, {812, 640}) == QPointF(600, 404) &&
                            dragged == NoteEditorView::draggedOrigin({600, 404}, {812, 640}, {830, 600}) &&
                            dragged == QPointF(618, 364);
    const bool stays = NoteEditorView::reopensRecording(true) && !NoteEditorView::reopensRecording(false);
    const bool onePage = Layout::pageSize(Line::Deck::notes, 1920) >= 3;
    return {
        line(std::lround(quiet) == 19 && loud == 0 && noise == 24,
             QStringLiteral("note gain: quiet +%1 dB, loud 0 dB, noise capped at %2 dB ok")
                 .arg(QString::asprintf("%.0f", double(quiet)))
                 .arg(24),
             QStringLiteral("note gain: WRONG quiet %1 loud %2 noise %3").arg(quiet).arg(loud).arg(noise)),
        line(sane, "note gain: multiplier stays sane ok", "note gain: WRONG multiplier"),
        line(end - start == 130, QStringLiteral("note track: %1pt of the card is the slider ok").arg(130),
             QStringLiteral("note track: WRONG slider %1pt").arg(shortest(end - start))),
        line(oneOfTwenty && NotePlayer::barAt(1.0) == 19, "note track: press maps to one of 20 bars ok",
             "note track: WRONG press outside the 20 bars"),
        line(playhead, "note track: playhead is one of the 20 bars ok", "note track: WRONG playhead outside the bars"),
        line(idempotent, "note drag: absolute idempotent origin ok",
             QStringLiteral("note drag: WRONG origin %1,%2").arg(dragged.x()).arg(dragged.y())),
        line(stays, "note panel: a live recording cannot be closed by a click outside ok",
             "note panel: WRONG a live recording closed"),
        line(onePage, "note filter: one page needs no pill ok", "note filter: WRONG one page shows a pill"),
    };
}

QStringList tintFilter() {
    using T = NoteTint;
    const std::optional<T> plain;
    // A note without a tint counts as the system colour. Duplicates merge and the order is fixed,
    // not that of first use: blue comes first here but last in the result.
    const QList<Choice> mixed = LineFilters::pillDots({T::blue, plain, T::red, T::blue, T::green});
    // available() still returns a single choice, whereas pillDots() returns nothing for one,
    // because a lone colour leaves nothing to choose between.
    const QList<Choice> twoPlain = NoteTintFilter::available({plain, plain});
    const bool single = LineFilters::pillDots({plain, plain, plain}).isEmpty() &&
                        LineFilters::pillDots({T::red, T::red}).isEmpty() && LineFilters::pillDots({}).isEmpty();
    QList<std::optional<T>> nine(7, plain);
    nine << T::yellow << T::red;
    const QList<Choice> nineDots = LineFilters::pillDots(nine);
    // An unknown name falls back to system, which would shrink the set below to one choice and
    // make the checks on red notes fail.
    const auto chosen = [](const QString& name) { return noteTintChoiceFromRawValue(name).value_or(Choice::system); };
    const std::set<Choice> set{chosen(QStringLiteral("red")), Choice::system};
    // The set holds red and system, and the last argument asks for a voice. Either colour is
    // enough, so blue fails even with a voice; once a voice is asked for, red without one fails
    // too.
    const bool keeps = LineFilters::keepsNote(noteCard(T::red, false), set, false) &&
                       LineFilters::keepsNote(noteCard(plain, false), set, false) &&
                       !LineFilters::keepsNote(noteCard(T::blue, false), set, false) &&
                       !LineFilters::keepsNote(noteCard(T::red, false), set, true) &&
                       LineFilters::keepsNote(noteCard(T::red, true), set, true) &&
                       !LineFilters::keepsNote(noteCard(T::blue, true), set, true);
    return {
        line(mixed == QList<Choice>{Choice::system, Choice::red, Choice::green, Choice::blue} &&
                 twoPlain == QList<Choice>{Choice::system},
             "note filter: system colour is a dot, only colours in use ok", "note filter: WRONG dots " + choicesText(mixed)),
        line(single, "note filter: one colour draws no dots ok", "note filter: WRONG single-colour dots"),
        line(nineDots == QList<Choice>{Choice::system, Choice::yellow, Choice::red},
             "note filter: 7 white + 1 yellow + 1 red draws 3 dots ok",
             "note filter: WRONG reported line " + choicesText(nineDots)),
        line(keeps, "note filter: colours OR, colour and voice AND ok", "note filter: WRONG keep rule"),
    };
}

QStringList depthAndLegacy() {
    // The greatest length sets the depth: 110 out of 80, 96 and 110. In the notes deck 400 is held
    // to 244, while the clipboard deck lets 300 through.
    const double d1 = Layout::pillDepth(Line::Deck::notes, {80, 96, 110});
    const double d2 = Layout::pillDepth(Line::Deck::notes, {400});
    const double d3 = Layout::pillDepth(Line::Deck::clipboard, {140, 300});
    // With a depth of 244 this is 323.5, and 18 more makes 341.5, just under the limit of 344
    // checked below.
    const double centre = 44.5 + d2 + 35;
    bool legacy = false;
    try {
        // A note saved with text alone must still open, its absent recording read as none and not
        // as an error.
        const Note old = Note::fromJson(QJsonDocument::fromJson(QStringLiteral("{\"text\":\"旧便签\"}").toUtf8()).object());
        legacy = old.text == QStringLiteral("旧便签") && !old.recording;
    } catch (...) {
    }
    return {
        line(d1 == 110 && d2 == 244 && d3 == 300 && 18 + centre < 344,
             "note pill: whole line sets the ground, tallest note still fits ok",
             "note pill: WRONG ground " + shortest(d1) + " / centre " + shortest(centre)),
        line(legacy, "note recording: legacy note opens ok", "note recording: WRONG legacy note failed to open"),
        "note recording: microphone state " + MicrophonePermission::rawValue(MicrophonePermission::state()),
    };
}

} // namespace

std::optional<QString> NoteRecordingSelfTest::run() {
    return (voiceKeeping() + bars() + playbackAndPanel() + tintFilter() + depthAndLegacy()).join(QLatin1Char('\n'));
}

} // namespace quillane
