#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quillane {

// The translation targets kept in memory for the life of this object: TranslationTargets
// reads and writes `target` and `list` instead of the settings, and gets its real storage
// back when the object goes, whichever way the check ends.
class TargetsSwap {
public:
    // `kept`: the list is stored here; `none`: the list always reads as none and writing it
    // does nothing.
    enum class Lists { kept, none };

    explicit TargetsSwap(Lists lists = Lists::kept);
    ~TargetsSwap();
    TargetsSwap(const TargetsSwap&) = delete;
    TargetsSwap& operator=(const TargetsSwap&) = delete;

    std::optional<QString> target;
    std::optional<QStringList> list;
};

} // namespace quillane
