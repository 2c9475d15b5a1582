#pragma once

#include <QString>

namespace quillane {

// "copyWithFormatting": whether a text card copied back or pasted also carries its rich
// text. Off unless stored.
class FormatCopy {
public:
    static inline const QString key = QStringLiteral("copyWithFormatting");

    static bool isEnabled();
    // Stores the value and tells the settings pages (SettingsAnswerNotifier) with the key, but
    // only when it differs from what is stored.
    static void setEnabled(bool enabled);
};

} // namespace quillane
