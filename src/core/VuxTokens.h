#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QFont>

namespace quillane {

// The app's shared colours and standard animations. Colours are sRGB with alpha 1.
class Vux {
public:
    // A timed animation: an easing curve over a fixed duration.
    struct Eased {
        QEasingCurve curve;
        double duration;  // seconds
        int durationMs() const { return qRound(duration * 1000); }
    };

    // A spring animation: a critically- or under-damped spring of unit mass that moves
    // from 0 to 1.
    struct Spring {
        double response;         // seconds per undamped oscillation
        double dampingFraction;  // 1 is critical damping
        double blendDuration;
        // The spring's position after `seconds`.
        double progress(double seconds) const;
        // Time after which the spring stays within 0.001 of its target.
        double settlingDuration() const;
    };

    // `colour` with its alpha scaled by `opacity`.
    static QColor faded(QColor colour, double opacity);
    // Black at that alpha.
    static QColor black(double alpha);
    // The application's typeface at a pixel size and weight, nothing else carried over.
    static QFont systemFont(int pixels, QFont::Weight weight = QFont::Normal);
    // Sizes `font` at `points`, a point being a pixel as everywhere in the program (Qt's own
    // points follow the screen's logical density).
    static void setPoints(QFont& font, double points);

    // The clay accent.
    static const QColor& clayInk();
    static const QColor& clay();
    // The softer clay of selection borders, handles and size labels.
    static const QColor& claySoftInk();
    // Dark ink on a clay ground.
    static const QColor& onClayDark();
    // Dark ink for small text on clay.
    static const QColor& onClaySmallInk();
    // The window ground of the settings pages, per appearance.
    static const QColor& ground(bool dark);
    static const QColor& ground();

    // Small state changes: a pill pressed or hovered.
    static const Eased& microAnimation();
    // Switching between tabs.
    static const Spring& slideAnimation();
};

} // namespace quillane
