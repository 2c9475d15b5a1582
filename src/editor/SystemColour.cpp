/*
 * Looks up fixed light and dark inks by name from one constant table, and gives their preset order
 * and English names.
 */
#include "editor/SystemColour.h"

#include <array>

namespace quillane {

namespace {

struct Pair {
    const char* name;
    QRgb light;
    QRgb dark;
};

// Rows are indexed by the enum's value, so they must stay in the order of SystemColour::Name:
// yellow is 2 and reads the third row.
constexpr std::array<Pair, 7> pairs{{
    {"Red", qRgb(0xE6, 0x3B, 0x31), qRgb(0xF2, 0x4B, 0x40)},
    {"Orange", qRgb(0xF5, 0x8F, 0x14), qRgb(0xF9, 0x9D, 0x2B)},
    {"Yellow", qRgb(0xF7, 0xC7, 0x0A), qRgb(0xFA, 0xD4, 0x2E)},
    {"Green", qRgb(0x32, 0xB5, 0x53), qRgb(0x3F, 0xC9, 0x62)},
    {"Cyan", qRgb(0x2A, 0xB4, 0xDA), qRgb(0x4B, 0xC6, 0xE8)},
    {"Blue", qRgb(0x1F, 0x72, 0xE2), qRgb(0x33, 0x88, 0xF2)},
    {"Purple", qRgb(0x9C, 0x4F, 0xD2), qRgb(0xB2, 0x64, 0xE2)},
}};

} // namespace

QColor SystemColour::colour(Name name, bool dark) {
    return QColor(dark ? pairs[name].dark : pairs[name].light);
}

const QList<SystemColour::Name>& SystemColour::presets() {
    static const QList<Name> list{red, orange, yellow, green, cyan, blue, purple};
    return list;
}

QString SystemColour::englishName(Name name) {
    return QString::fromLatin1(pairs[name].name);
}

} // namespace quillane
