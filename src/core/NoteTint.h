#pragma once

#include <QColor>
#include <QString>
#include <array>
#include <optional>

namespace quillane {

// The paper colour of a note. Stored by its raw value; an untinted note has no tint.
enum class NoteTint { cream, yellow, orange, red, green, blue, black };

inline constexpr std::array<NoteTint, 7> allNoteTints{
    NoteTint::cream, NoteTint::yellow, NoteTint::orange, NoteTint::red,
    NoteTint::green, NoteTint::blue,   NoteTint::black,
};

QString rawValue(NoteTint tint);
std::optional<NoteTint> noteTintFromRawValue(const QString& rawValue);
// The name the user sees, in the app's language ("black" is shown as "Grey").
QString label(NoteTint tint);
// The paper a note is drawn on. Tinted papers ignore the appearance; no tint gives the
// plain card paper, which follows it.
QColor background(std::optional<NoteTint> tint, bool dark);

} // namespace quillane
