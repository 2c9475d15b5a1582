#pragma once

#include <QString>

namespace quillane {

// The rule every shared switch follows: store the new value, and tell the settings pages
// through SettingsAnswerNotifier (with the key) only when it changed.
class SettingsSupport {
public:
    // Stores `value` under `key` unless the stored value (a missing key reading as
    // `missingMeans`) is already that; posts only then. True when it changed.
    static bool storeAnswer(const QString& key, bool value, bool missingMeans = false);
};

} // namespace quillane
