/*
 * One table holds each tint's stored name, visible label and paper colour, and the functions here
 * look things up in it. Going from a tint to its data is an index access; going back from a stored
 * name is a search.
 */
#include "core/NoteTint.h"

#include "core/Localization.h"
#include "core/PayloadCard.h"

namespace quillane {

namespace {

struct TintEntry {
    NoteTint tint;
    const char* rawValue;
    const char* label;
    double red, green, blue;
};

// The rows must follow the order of the `NoteTint` enumerators, since `entry` uses the value as an
// index: `yellow` is 1 and reads the second row. A row out of place would give a tint another
// one's name and colour.
constexpr TintEntry tintTable[] = {
    {NoteTint::cream, "cream", "Cream", 0.98, 0.94, 0.84},
    {NoteTint::yellow, "yellow", "Yellow", 0.941, 0.914, 0.815},
    {NoteTint::orange, "orange", "Orange", 0.938, 0.865, 0.794},
    {NoteTint::red, "red", "Red", 0.913, 0.816, 0.797},
    {NoteTint::green, "green", "Green", 0.861, 0.893, 0.843},
    {NoteTint::blue, "blue", "Blue", 0.829, 0.861, 0.899},
    {NoteTint::black, "black", "Grey", 0.773, 0.77, 0.769},
};

const TintEntry& entry(NoteTint tint) {
    return tintTable[static_cast<int>(tint)];
}

} // namespace

QString rawValue(NoteTint tint) {
    return QString::fromLatin1(entry(tint).rawValue);
}

std::optional<NoteTint> noteTintFromRawValue(const QString& rawValue) {
    for (const TintEntry& candidate : tintTable) {
        if (rawValue == QLatin1String(candidate.rawValue))
            return candidate.tint;
    }
    return std::nullopt;
}

QString label(NoteTint tint) {
    return Localization::string(QString::fromLatin1(entry(tint).label));
}

QColor background(std::optional<NoteTint> tint, bool dark) {
    if (!tint)
        return PayloadCard::paper(dark);
    const TintEntry& paper = entry(*tint);
    return QColor::fromRgbF(float(paper.red), float(paper.green), float(paper.blue));
}

} // namespace quillane
