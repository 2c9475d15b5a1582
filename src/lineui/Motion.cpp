/*
 * Computes an animated number directly from the moment it last got a new target, so no error
 * builds up from frame to frame. springTo and easeTo sample the running motion before they
 * overwrite it; value picks the formula by kind, and velocity differentiates value. A spring ends
 * once a bound on its remaining swing is within the tolerance, and value and moving share that
 * test, so they agree on when it has landed.
 */
#include "lineui/Motion.h"

#include <cmath>
#include <numbers>

namespace quillane {

namespace {

constexpr double derivativeStep = 1e-4;

} // namespace

Motion::Spring Motion::Spring::response(double seconds, double dampingFraction) {
    return {2 * std::numbers::pi / seconds, dampingFraction};
}

Motion::Spring Motion::Spring::interpolating(double mass, double stiffness, double damping) {
    const double omega = std::sqrt(stiffness / mass);
    // The divisor is the critical damping: mass 1, stiffness 100 and damping 10 give omega 10 and
    // zeta 0.5.
    return {omega, damping / (2 * std::sqrt(stiffness * mass))};
}

Motion::Motion(double value, double tolerance) : target_(value), tolerance_(tolerance) {}

void Motion::set(double value) {
    kind_ = Kind::still;
    target_ = value;
}

void Motion::springTo(double target, Spring spring, double now) {
    // Both samples must come before any field changes, as they read the old target, start and
    // spring.
    const double place = value(now);
    const double speed = velocity(now);
    from_ = place;
    fromVelocity_ = speed;
    start_ = now;
    target_ = target;
    spring_ = spring;
    kind_ = Kind::spring;
    // Cleared after the sampling above, which may have marked the old spring as at rest; left set,
    // it could make the new one jump to its target.
    restsAfter_ = std::numeric_limits<double>::infinity();
}

void Motion::easeTo(double target, QEasingCurve::Type curve, double duration, double now) {
    const double place = value(now);
    from_ = place;
    fromVelocity_ = 0;
    start_ = now;
    target_ = target;
    curve_ = QEasingCurve(curve);
    duration_ = duration;
    kind_ = Kind::eased;
}

// Displacement from the target of a spring let go at start_ with from_ and fromVelocity_.
double Motion::springOffset(double elapsed) const {
    const double x0 = from_ - target_;
    const double v0 = fromVelocity_;
    const double w = spring_.omega;
    const double z = spring_.zeta;
    if (z < 1) {
        const double wd = w * std::sqrt(1 - z * z);
        return std::exp(-z * w * elapsed)
               * (x0 * std::cos(wd * elapsed) + (v0 + z * w * x0) / wd * std::sin(wd * elapsed));
    }
    if (z == 1)
        return std::exp(-w * elapsed) * (x0 + (v0 + w * x0) * elapsed);
    const double root = std::sqrt(z * z - 1);
    const double r1 = -w * (z - root);
    const double r2 = -w * (z + root);
    const double c2 = (v0 - r1 * x0) / (r2 - r1);
    return (x0 - c2) * std::exp(r1 * elapsed) + c2 * std::exp(r2 * elapsed);
}

// The most the spring can still stray from its target from this moment on is within the
// tolerance. The bound only ever shrinks, so a spring once at rest stays at rest.
bool Motion::springAtRest(double elapsed) const {
    if (elapsed >= restsAfter_)
        return true;
    const double x0 = from_ - target_;
    const double v0 = fromVelocity_;
    const double w = spring_.omega;
    const double z = spring_.zeta;
    // Each case adds up the sizes of its terms, so a spring crossing its target at speed does not
    // count as at rest. With x0 100, v0 0, w 10 and z 1 the bound is 0.73 at 0.7 s and 0.30 at 0.8
    // s, so a tolerance of 0.5 is met in between.
    double bound = 0;
    if (z < 1) {
        const double wd = w * std::sqrt(1 - z * z);
        bound = std::exp(-z * w * elapsed) * std::hypot(x0, (v0 + z * w * x0) / wd);
    } else if (z == 1) {
        // t·e^(−wt) grows until t = 1/w and falls from there.
        bound = std::exp(-w * elapsed) * (std::abs(x0) + std::abs(v0 + w * x0) * std::max(elapsed, 1 / w));
    } else {
        const double root = std::sqrt(z * z - 1);
        const double r1 = -w * (z - root);
        const double r2 = -w * (z + root);
        const double c2 = (v0 - r1 * x0) / (r2 - r1);
        bound = std::abs(x0 - c2) * std::exp(r1 * elapsed) + std::abs(c2) * std::exp(r2 * elapsed);
    }
    if (bound > tolerance_)
        return false;
    restsAfter_ = elapsed;
    return true;
}

double Motion::value(double now) const {
    const double elapsed = std::max(0.0, now - start_);
    switch (kind_) {
    case Kind::still:
        return target_;
    case Kind::spring:
        return springAtRest(elapsed) ? target_ : target_ + springOffset(elapsed);
    case Kind::eased:
        // A zero duration lands at once and never reaches the division below.
        if (duration_ <= 0 || elapsed >= duration_)
            return target_;
        return from_ + (target_ - from_) * curve_.valueForProgress(elapsed / duration_);
    }
    return target_;
}

double Motion::velocity(double now) const {
    if (kind_ == Kind::still)
        return 0;
    // The central difference serves springs and easings alike, and gives 0 once both samples stand
    // on the target.
    return (value(now + derivativeStep) - value(now - derivativeStep)) / (2 * derivativeStep);
}

bool Motion::moving(double now) const {
    switch (kind_) {
    case Kind::still:
        return false;
    case Kind::eased:
        return now - start_ < duration_;
    case Kind::spring:
        return !springAtRest(std::max(0.0, now - start_));
    }
    return false;
}

} // namespace quillane
