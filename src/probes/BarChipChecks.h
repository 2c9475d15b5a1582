#pragma once

#include "capture/CaptureSurface.h"

#include <QRectF>
#include <QString>
#include <QStringList>

namespace quillane {

// The capture self-test's check of the shot toolbar: its symbols, chip sizes, gaps and order,
// the confirm button, tool tips, which key lights which chip, the menu that chooses where a
// translation goes, which keys ask for a reading, and the clay of a lit chip. The same line
// goes on with the translation answer items (AnswerChecks).
class BarChipChecks {
public:
    static QString chipsLine();
    // The twelve symbol names the toolbar and the result bar draw.
    static const QStringList& symbolNames();
    // "symbols 12/12 ok", or the missing names, for symbols the overlay can or cannot draw.
    static QString symbolsItem(const QStringList& names);
    // The items a laid-out toolbar answers by its rectangles alone (global points, y-up):
    // chip sizes, gaps, the wide chips, the confirm button, all inside the capsule, the capsule
    // on the screen.
    static QStringList layoutItems(const CaptureSurface::ShotBarOnScreen& bar, const QRectF& screen);
    // The presentation chip's size and place, and its menu part's.
    static QString whereItGoesItem(const CaptureSurface::ShotBarOnScreen& bar);
};

} // namespace quillane
