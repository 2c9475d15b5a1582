#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

class QScreen;

namespace quillane {

// The capture self-test's last two lines: the whole screen grabbed, a rectangle cut out of it,
// the same rectangle grabbed on its own, and the two compared. The grab runs as a task on a
// later turn of the event loop (X grabs belong to the main thread here) and the runner waits
// for it by turning the loop, at most 20 s.
class GrabComparison {
public:
    static constexpr double waitLimit = 20;
    static constexpr double samePlaceBelow = 0.06;

    // "capture grab: …" and "capture compare: …".
    static QStringList lines(bool permitted);
    // What the compare line says of a mean difference.
    static QString verdict(double difference);
    // The rectangle grabbed twice: 320 × 180 points at +40,+40 from the screen's origin.
    static QRectF rectangle(const QScreen* screen);
};

} // namespace quillane
