/*
 * Converts options to their raw names and back. The switch in rawValue() is the single source of
 * the names: both the reverse lookup and the sorted list go through it.
 */
#include "intake/SyncOption.h"

#include <algorithm>

namespace quillane {

const QList<SyncOption>& SyncOptionNames::allCases() {
    static const QList<SyncOption> cases{SyncOption::clipboardText, SyncOption::images,
                                         SyncOption::notes, SyncOption::noteRecordings};
    return cases;
}

QString SyncOptionNames::rawValue(SyncOption option) {
    switch (option) {
    case SyncOption::clipboardText:
        return QStringLiteral("clipboardText");
    case SyncOption::images:
        return QStringLiteral("images");
    case SyncOption::notes:
        return QStringLiteral("notes");
    case SyncOption::noteRecordings:
        return QStringLiteral("noteRecordings");
    }
    return {};
}

std::optional<SyncOption> SyncOptionNames::fromRawValue(const QString& raw) {
    // Finds only what allCases() lists, so a new option must be added there as well as to the
    // switch.
    for (SyncOption option : allCases())
        if (rawValue(option) == raw)
            return option;
    return std::nullopt;
}

QStringList SyncOptionNames::sortedRawValues(const SyncScope& scope) {
    QStringList names;
    for (SyncOption option : scope)
        names.append(rawValue(option));
    // A QSet has no fixed iteration order; sorting makes {notes, images} come out as images, notes
    // each time.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace quillane
