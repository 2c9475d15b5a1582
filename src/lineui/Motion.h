#pragma once

#include <QEasingCurve>
#include <limits>

namespace quillane {

// One animated number on a clock of seconds. A new target starts from wherever the number
// is at that moment; a spring also keeps the speed it had.
class Motion {
public:
    // A damped spring of unit mass.
    struct Spring {
        double omega;  // undamped angular frequency, rad/s
        double zeta;   // damping ratio, 1 is critical

        // Given as the time of one undamped swing and a damping fraction.
        static Spring response(double seconds, double dampingFraction);
        // Given as mass, stiffness and damping coefficient.
        static Spring interpolating(double mass, double stiffness, double damping);
    };

    // A spring within `tolerance` of its target, and slow, is at rest and stands exactly on
    // the target from then on: half a pixel for a place, half a degree for a turn.
    explicit Motion(double value = 0, double tolerance = restDistance);

    // Jumps to the value and stops.
    void set(double value);
    void springTo(double target, Spring spring, double now);
    void easeTo(double target, QEasingCurve::Type curve, double duration, double now);

    double target() const { return target_; }
    double value(double now) const;
    double velocity(double now) const;
    // Still visibly on its way at this moment.
    bool moving(double now) const;

    // The tolerance of a fraction (opacity, progress) unless another is given.
    static constexpr double restDistance = 0.005;
    static constexpr double pixelTolerance = 0.5;
    static constexpr double degreeTolerance = 0.5;

private:
    enum class Kind { still, spring, eased };

    double springOffset(double elapsed) const;
    bool springAtRest(double elapsed) const;

    Kind kind_ = Kind::still;
    double target_;
    double start_ = 0;        // clock time the current animation began
    double from_ = 0;         // value at start_
    double fromVelocity_ = 0; // speed at start_ (springs)
    Spring spring_{1, 1};
    QEasingCurve curve_;
    double duration_ = 0;
    double tolerance_;
    // How long after start_ the spring is known to be at rest, once found: it stays at rest.
    mutable double restsAfter_ = std::numeric_limits<double>::infinity();
};

} // namespace quillane
