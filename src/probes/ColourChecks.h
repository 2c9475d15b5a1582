#pragma once

#include <QImage>
#include <QString>
#include <optional>

class QScreen;

namespace quillane {

// The capture self-test's check of the colour picker: I arms it, aiming leaves the ground
// flat, the colour taken is the frozen picture's pixel in upper-case hex, moving the aim
// repaints everything, the colour card's size and place, the pill and Return hand over exactly
// the taken colour, the hex text on a pasteboard with the own-write mark, the rings around a
// taken point, a near-white swatch's border and the toolbar once a colour is taken.
class ColourChecks {
public:
    static QString colourLine();
    // The screen's size in pixels, one a point: pure blue above the middle row, pure red below.
    static std::optional<QImage> twoToneImage(const QScreen* screen);
};

} // namespace quillane
