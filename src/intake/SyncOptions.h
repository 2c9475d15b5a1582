#pragma once

#include "intake/SyncOption.h"

#include <QString>

namespace quillane {

// The export scope the user switched on, one Boolean per option under "Transfer.<raw name>".
// Read afresh at every call; nothing is cached.
class SyncOptions {
public:
    static inline const QString keyPrefix = QStringLiteral("Transfer.");

    static QString key(SyncOption option);
    // Every option counts as on unless a Boolean false is stored; the rule is applied.
    static SyncScope enabled();
    // Stores the switch (notes off also stores recordings off) and tells the settings pages
    // (SettingsAnswerNotifier) with the option's key once, changed or not.
    static void set(SyncOption option, bool on);
};

} // namespace quillane
