#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace quillane {

// One part of the user's data that an export carries and an import accepts. Stored,
// exchanged and written into bundles by its raw name, which is the case name.
enum class SyncOption { clipboardText, images, notes, noteRecordings };

// A set of options; the empty scope carries nothing.
using SyncScope = QSet<SyncOption>;

inline size_t qHash(SyncOption option, size_t seed = 0) {
    return ::qHash(int(option), seed);
}

// Raw names and the fixed order of the options.
class SyncOptionNames {
public:
    static const QList<SyncOption>& allCases();
    static QString rawValue(SyncOption option);
    // Exactly the four raw names, case-sensitive; anything else is none.
    static std::optional<SyncOption> fromRawValue(const QString& raw);
    // The raw names of a scope in ascending string order.
    static QStringList sortedRawValues(const SyncScope& scope);
};

} // namespace quillane
