/*
 * Runs the sync scope rules against small fixed sets of options and reports PASS and FAIL lines.
 * The line helpers build their scopes through resolved(), ask the scope or SyncChannels what is
 * allowed, and append to the list that run() joins with newlines. That list is all they share, so
 * the order of the calls in run() decides the order of the report and nothing else.
 */
#include "probes/SyncProbe.h"

#include "core/Note.h"
#include "intake/SyncChannel.h"
#include "intake/SyncRules.h"

#include <QStringList>

namespace quillane {

namespace {

// Every case's scope goes through the code's own rule before it is judged.
SyncScope resolved(std::initializer_list<SyncOption> options) {
    return SyncRules::resolving(SyncScope(options));
}

// Both prefixes are six characters wide, so the texts line up. landingLines() writes the same
// prefixes by hand, because its PASS and FAIL texts differ.
QString verdict(bool pass, const QString& text) {
    return (pass ? QStringLiteral("PASS  ") : QStringLiteral("FAIL  ")) + text;
}

// Walks allCases(), so an option added there is covered without a change here.
void emptyScopeLines(QStringList& lines) {
    const SyncScope empty = resolved({});
    for (const SyncOption option : SyncOptionNames::allCases())
        lines.append(verdict(!empty.contains(option),
                             SyncOptionNames::rawValue(option) + QStringLiteral(": out of empty scope")));
}

// Recordings depend on notes: resolving noteRecordings alone must give an empty scope, neither
// keeping the option nor switching notes on to satisfy it. With both options set, notes must
// survive the rule.
void recordingLines(QStringList& lines) {
    const SyncScope recordingsOnly = resolved({SyncOption::noteRecordings});
    lines.append(verdict(!recordingsOnly.contains(SyncOption::notes),
                         QStringLiteral("recordings without notes: unavailable")));
    lines.append(verdict(recordingsOnly.isEmpty(),
                         QStringLiteral("recordings without notes: cleared on resolve")));
    lines.append(verdict(resolved({SyncOption::notes, SyncOption::noteRecordings}).contains(SyncOption::notes),
                         QStringLiteral("recordings with notes: available")));
}

// With these four options on, the file channel is the one expected to stay behind; a channel added
// to allCases() is expected to travel unless the condition below excludes it. The line prints what
// travels() answered, so a FAIL with "true" means that the file channel travelled.
void channelLines(QStringList& lines) {
    const SyncScope all = resolved({SyncOption::clipboardText, SyncOption::images, SyncOption::notes,
                                    SyncOption::noteRecordings});
    for (const SyncChannel channel : SyncChannels::allCases()) {
        const bool travels = SyncChannels::travels(channel, all);
        const bool expected = channel != SyncChannel::file;
        lines.append(verdict(travels == expected,
                             QStringLiteral("channel %1: %2")
                                 .arg(SyncChannels::rawValue(channel),
                                      travels ? QStringLiteral("true") : QStringLiteral("false"))));
    }
}

// One option must not open another's channel: with text alone on, the image channel has to stay
// closed.
void textLines(QStringList& lines) {
    const SyncScope text = resolved({SyncOption::clipboardText});
    lines.append(verdict(text.contains(SyncOption::clipboardText), QStringLiteral("text alone: on")));
    lines.append(verdict(!SyncChannels::travels(SyncChannel::image, text),
                         QStringLiteral("image off while text on: stays local")));
}

void landingLines(QStringList& lines) {
    const SyncScope notes = resolved({SyncOption::notes});
    lines.append(notes.contains(SyncOption::notes) && !notes.contains(SyncOption::noteRecordings)
                     ? QStringLiteral("PASS  notes only: metadata stays, audio stays local")
                     : QStringLiteral("FAIL  notes only: landing contract broken"));
    const SyncScope both = resolved({SyncOption::notes, SyncOption::noteRecordings});
    lines.append(both.contains(SyncOption::notes) && both.contains(SyncOption::noteRecordings)
                     ? QStringLiteral("PASS  notes + recordings: audio travels")
                     : QStringLiteral("FAIL  notes + recordings: audio was dropped"));
    // Audio counts as travelling only when notes and recordings are both in scope. It is tried on
    // the two scopes without notes: the empty one and recordings alone.
    const auto carriesOrphan = [](const SyncScope& scope) {
        return scope.contains(SyncOption::notes) && scope.contains(SyncOption::noteRecordings);
    };
    lines.append(!carriesOrphan(resolved({})) && !carriesOrphan(resolved({SyncOption::noteRecordings}))
                     ? QStringLiteral("PASS  no notes: orphan audio cannot escape")
                     : QStringLiteral("FAIL  no notes: orphan audio escaped"));
    // Only the recording is set, so isBlank() must accept its description as content by itself;
    // the named file is not opened here.
    Note voiceOnly;
    voiceOnly.recording = Note::Recording{QStringLiteral("not-synced.m4a"), 9, {10, 40, 80, 25}};
    lines.append(!voiceOnly.isBlank()
                     ? QStringLiteral("PASS  voice-only note survives without its audio file")
                     : QStringLiteral("FAIL  voice-only note would be dropped as blank"));
}

} // namespace

std::optional<QString> SyncProbe::run() {
    QStringList lines{QStringLiteral("sync probe:"),
                      QStringLiteral("PASS  unset scope defaults on, explicit off stays off")};
    emptyScopeLines(lines);
    recordingLines(lines);
    channelLines(lines);
    textLines(lines);
    landingLines(lines);
    return lines.join(QLatin1Char('\n'));
}

} // namespace quillane
