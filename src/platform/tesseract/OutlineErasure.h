#pragma once

#include <QImage>

namespace quillane::tesseract_module {

// Lines drawn around text (a button's outline, the box around a dialog's message, the rules of
// a table) are no text, yet the engine reads them as letters ("[", "|", "("), and where they
// close around a few words it finds no line there at all. Such an outline is one stroke of
// connected ink, much larger than the letters, mostly empty and holding letters of its own;
// its strokes are painted over with the picture's background before the picture is read.
class OutlineErasure {
public:
    // Ink: this much grey or more away from the background, the picture's commonest grey.
    static constexpr int inkDistance = 60;
    // An outline is at least this many letters tall and wide (the median letter's height)…
    static constexpr double smallestOutline = 1.4;
    // …and inks at most this share of its box.
    static constexpr double mostInk = 0.12;
    // Of an outline, only its strokes up to this wide are painted over: a surface filled in
    // the outline's grey keeps its inside, and the words written on it.
    static constexpr int thickestStroke = 5;

    // `grey` (Grayscale8) with its outlines painted over; as it is when it has none.
    static QImage erased(const QImage& grey);
};

} // namespace quillane::tesseract_module
