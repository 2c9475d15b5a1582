#pragma once

#include "capture/CaptureSurface.h"
#include "core/TextBlock.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace quillane {

// The capture self-test's check of reading an area: where the read and translate chips sit,
// that the globe only opens the language list while the translate chip asks for a reading at
// once, that the reading card's Done hands over the translation, or the words when none came
// or none was needed, and that the recogniser reads a word picture and keeps two columns
// apart.
class ReadingChecks {
public:
    static QString textLine();

    // "Quillane 123" in black on white, 520 × 120 pixels.
    static std::optional<QImage> sampleWords();
    // Two columns of three lines each, 1600 × 240 pixels, and the left edge of the 150-point
    // gutter between them.
    struct Page {
        QImage image;
        double leftEdge = 0;
    };
    static std::optional<Page> twoColumns();

    // "button 30×26 ok": the read chip inside the bar, left of the ✓, 26 high and 30 or wider.
    static QString readButtonItem(const CaptureSurface::ShotBarOnScreen& chips);
    // "translate 46×26 ok": the language chip between the ratio and long chips, left of the ✓,
    // its menu mark inside it and ending within a point of its right end, 26 high and wider
    // than 30.
    static QString translateItem(const CaptureSurface::ShotBarOnScreen& chips);
    // "reads ok" when the text holds "123" and "quillane" in any case.
    static QString readsItem(const QString& recognised);
    // "two columns 2 blocks ok" when two or more paragraphs and none crosses the gutter's
    // middle (pixels from the left of a picture `width` pixels wide).
    static QString columnsItem(const QList<TextBlock>& paragraphs, double width, double middle);
};

} // namespace quillane
