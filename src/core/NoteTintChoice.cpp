/*
 * Filter choices are mapped to tints and back by shifting the index by one, with `system` standing
 * for no tint. Names and labels other than those of `system` come from the tint functions.
 */
#include "core/NoteTintChoice.h"

#include "core/Localization.h"

namespace quillane {

// Every choice after `system` is the tint at one index lower.
static_assert(static_cast<int>(NoteTintChoice::cream) == static_cast<int>(NoteTint::cream) + 1);
// Matching ends also mean that both enums have equally many tints. The order in between is not
// checked, so tints must be moved in both enums together: `yellow` is choice 2 and tint 1.
static_assert(static_cast<int>(NoteTintChoice::black) == static_cast<int>(NoteTint::black) + 1);

QString rawValue(NoteTintChoice choice) {
    if (choice == NoteTintChoice::system)
        return QStringLiteral("system");
    return rawValue(allNoteTints[static_cast<int>(choice) - 1]);
}

std::optional<NoteTintChoice> noteTintChoiceFromRawValue(const QString& rawValue) {
    if (rawValue == QLatin1String("system"))
        return NoteTintChoice::system;
    if (const std::optional<NoteTint> tint = noteTintFromRawValue(rawValue))
        return noteTintChoice(tint);
    return std::nullopt;
}

QString label(NoteTintChoice choice) {
    if (choice == NoteTintChoice::system)
        return Localization::string(QStringLiteral("System colour"));
    return label(allNoteTints[static_cast<int>(choice) - 1]);
}

NoteTintChoice noteTintChoice(std::optional<NoteTint> tint) {
    if (!tint)
        return NoteTintChoice::system;
    return allNoteTintChoices[static_cast<int>(*tint) + 1];
}

} // namespace quillane
