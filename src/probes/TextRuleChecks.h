#pragma once

#include <QImage>
#include <QString>

namespace quillane {

// The capture self-test's checks of the rules behind a capture's text results: the count on a
// reading card, the guess of a text's language, a longer translation drawn over its box, and
// the remote translation endpoint's address and messages.
class TextRuleChecks {
public:
    static QString countLine();
    static QString languageLine();
    static QString inPlaceFitLine();
    static QString translationAPILine();

    // The in-place fit sample: one line of dark words on near-white, 520 × 140 pixels.
    static QImage inPlaceSample();
    // The fit line's verdict on a picture drawn over the sample: the translation's ink stays
    // within the box's columns, reaches below the words' own rows, and the box changed.
    static QString inPlaceFitVerdict(const QImage& sample, const QImage& rendered);
};

} // namespace quillane
