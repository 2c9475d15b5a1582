#pragma once

#include <QList>
#include <QString>

namespace quillane {

// Light or dark, for the whole program at once. Qt 6.4 has no colour-scheme API, so the
// palette's window colour says which one shows; the user's choice ("appAppearance") sets a
// light or dark palette on the application, or keeps the desktop's palette as it was found
// at launch. Every window repaints when it changes.
class Appearance {
public:
    enum class Choice { system, light, dark };
    static inline const QString key = QStringLiteral("appAppearance");

    static bool isDark();

    static QList<Choice> allCases();
    static QString rawValue(Choice choice);
    // Anything unknown is `system`.
    static Choice fromRawValue(const QString& raw);

    // The stored choice; absent or unknown is `system`.
    static Choice current();
    // Stores the choice and applies it.
    static void setCurrent(Choice choice);
    // Puts the choice's palette on the application (the shell does this at launch).
    static void apply(Choice choice);
};

} // namespace quillane
