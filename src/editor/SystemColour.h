#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace quillane {

// The named colours of the editor's inks, each a fixed pair of sRGB values for the light
// and the dark appearance. A style holds the light value; matching a colour against a named
// one accepts either.
class SystemColour {
public:
    enum Name { red, orange, yellow, green, cyan, blue, purple };

    static QColor colour(Name name, bool dark = false);
    // The style drawer's presets in order, with their English names.
    static const QList<Name>& presets();
    static QString englishName(Name name);
};

} // namespace quillane
