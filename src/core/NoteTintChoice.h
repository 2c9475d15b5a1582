#pragma once

#include "core/NoteTint.h"

#include <QString>
#include <array>
#include <optional>

namespace quillane {

// A choice of the notes deck's tint filter: the tints, plus `system` for untinted notes.
enum class NoteTintChoice { system, cream, yellow, orange, red, green, blue, black };

inline constexpr std::array<NoteTintChoice, 8> allNoteTintChoices{
    NoteTintChoice::system, NoteTintChoice::cream, NoteTintChoice::yellow,
    NoteTintChoice::orange, NoteTintChoice::red,   NoteTintChoice::green,
    NoteTintChoice::blue,   NoteTintChoice::black,
};

QString rawValue(NoteTintChoice choice);
std::optional<NoteTintChoice> noteTintChoiceFromRawValue(const QString& rawValue);
QString label(NoteTintChoice choice);
// The choice a note with this tint falls under.
NoteTintChoice noteTintChoice(std::optional<NoteTint> tint);

} // namespace quillane
