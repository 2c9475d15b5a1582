#pragma once

#include "intake/SyncOption.h"
#include "intake/TransferReport.h"
#include "intake/TransferStore.h"

#include <QString>
#include <functional>
#include <optional>

namespace quillane {

// The export and import commands, main thread only: a folder asked for, the work done on the
// app's data folder between the two, and one alert with the outcome. The running line writes
// what it holds first and, after an import, takes up the merged files. The folder panel and
// the alert are the caller's (the settings section gives real ones).
class TransferActions {
public:
    struct Prompts {
        // The folder the user picked; none when the panel was cancelled.
        std::function<std::optional<QString>()> chooseFolder;
        std::function<void(const QString& title, const QString& text)> announce;
    };

    // Nothing happens for an empty scope or a cancelled panel.
    static void exportData(const SyncScope& scope, const Prompts& prompts);
    static void importData(const SyncScope& scope, const Prompts& prompts);

    // "Notes 3 · Cards 3 · Pictures 1 · Recordings 1", localized.
    static QString counts(const TransferReport& report);
    // The app's data folder.
    static TransferStore dataStore();
};

} // namespace quillane
