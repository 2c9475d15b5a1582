#pragma once

#include <QColor>
#include <QImage>
#include <QString>

namespace quillane {

// The small symbols of the settings window (tabs, permission rows, buttons), drawn for this
// program as SVGs: black strokes become the tint, white and empty parts stay clear.
class SettingsSymbol {
public:
    // A null image for a name the window has no symbol for.
    static QImage tinted(const QString& name, int points, const QColor& tint, double pixelRatio);
};

} // namespace quillane
