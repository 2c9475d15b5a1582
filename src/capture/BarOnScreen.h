#pragma once

#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>
#include <optional>

namespace quillane {

class CaptureSurface;

// The capture toolbar's rectangles moved into global points (y-up), as the self-test reads
// them: the shot toolbar's chips, the collapsed toolbar of a result and the open menu's rows.
class BarOnScreen {
public:
    struct Shot {
        QRectF capsule, ratio, language, languageMenu, presentation, presentationMenu, long_, read,
            colour, edit, again, confirm;
    };
    struct Reading {
        QRectF capsule, close, done, second;
    };

    // None in long mode, while a reading or a preview reading shows, or when the layout has
    // no read chip.
    static std::optional<Shot> shot(const CaptureSurface& surface);
    // None unless a reading or a preview reading shows, and none while a translation runs.
    static std::optional<Reading> reading(const CaptureSurface& surface);
    // The open language menu's rows (code, rectangle); empty while it is closed.
    static QList<QPair<QString, QRectF>> languageRows(const CaptureSurface& surface);
    // The open presentation menu's rows ("card" or "inPlace", rectangle); empty while closed.
    static QList<QPair<QString, QRectF>> presentationRows(const CaptureSurface& surface);
};

} // namespace quillane
