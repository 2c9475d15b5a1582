#include "lineui/Motion.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace quillane;

TEST(MotionTest, SpringsSettleOnTheirTargetAndStop) {
    const Motion::Spring springs[] = {
        Motion::Spring::response(0.55, 0.78),       // under-damped
        Motion::Spring::response(0.5, 1.0),         // critical
        Motion::Spring::response(0.5, 1.6),         // over-damped
        Motion::Spring::interpolating(1, 46, 2.6),  // the arrival swing
    };
    for (const Motion::Spring& spring : springs) {
        Motion motion(16);
        motion.springTo(0, spring, 10);
        EXPECT_NEAR(motion.value(10), 16, 1e-9);
        EXPECT_TRUE(motion.moving(10.05));
        EXPECT_NEAR(motion.value(40), 0, Motion::restDistance);
        EXPECT_FALSE(motion.moving(40));
    }
}

TEST(MotionTest, AnInterpolatingSpringIsTheSameSpringByOtherNumbers) {
    const Motion::Spring spring = Motion::Spring::interpolating(1, 46, 2.6);
    EXPECT_NEAR(spring.omega, std::sqrt(46.0), 1e-9);
    EXPECT_NEAR(spring.zeta, 2.6 / (2 * std::sqrt(46.0)), 1e-9);
    const Motion::Spring response = Motion::Spring::response(0.42, 0.72);
    EXPECT_NEAR(response.omega, 2 * M_PI / 0.42, 1e-9);
    EXPECT_NEAR(response.zeta, 0.72, 1e-12);
}

TEST(MotionTest, AnUnderDampedSpringOvershootsItsTarget) {
    Motion motion(0);
    motion.springTo(1, Motion::Spring::response(0.42, 0.72), 0);
    double highest = 0;
    for (double t = 0; t < 2; t += 0.001)
        highest = std::max(highest, motion.value(t));
    EXPECT_GT(highest, 1.01);
    EXPECT_LT(highest, 1.2);
}

TEST(MotionTest, RetargetingASpringKeepsItsPlaceAndSpeed) {
    Motion motion(0);
    motion.springTo(100, Motion::Spring::response(0.55, 0.78), 0);
    const double place = motion.value(0.1);
    const double speed = motion.velocity(0.1);
    ASSERT_GT(speed, 1);
    motion.springTo(-50, Motion::Spring::response(0.55, 0.78), 0.1);
    EXPECT_NEAR(motion.value(0.1), place, 1e-6);
    EXPECT_NEAR(motion.velocity(0.1 + 2e-4), speed, std::abs(speed) * 0.05);
}

TEST(MotionTest, EasingRunsFromWhereItIsToTheTargetInItsTime) {
    Motion motion(-222);
    motion.easeTo(0, QEasingCurve::InQuad, 0.22, 5);
    EXPECT_NEAR(motion.value(5), -222, 1e-9);
    EXPECT_NEAR(motion.value(5.11), -222 * 0.75, 1e-6);  // ease-in: a quarter of the way at half time
    EXPECT_TRUE(motion.moving(5.21));
    EXPECT_EQ(motion.value(5.2201), 0);
    EXPECT_FALSE(motion.moving(5.2201));
    motion.set(7);
    EXPECT_EQ(motion.value(0), 7);
    EXPECT_FALSE(motion.moving(0));
}

// A gust's swing (3.4° let go on the settling spring) and a new card's arrival swing (16°):
// with half a degree of tolerance they come to rest in about 1.6 s and 2.7 s rather than
// swaying on for 5–6 s, and from then on stand exactly on the target, so that no later
// frame has anything to draw.
TEST(MotionTest, ASpringWithinItsToleranceRestsOnItsTarget) {
    struct Case {
        const char* name;
        Motion::Spring spring;
        double from;
        double restsBefore;
    };
    const Case cases[] = {
        {"gust", Motion::Spring::interpolating(1, 38, 2.4), 3.4, 2.0},
        {"arrival", Motion::Spring::interpolating(1, 46, 2.6), 16, 3.0},
    };
    for (const Case& c : cases) {
        Motion swing(c.from, Motion::degreeTolerance);
        swing.springTo(0, c.spring, 0);
        Motion fine(c.from);
        fine.springTo(0, c.spring, 0);
        double restedAt = -1;
        for (double t = 0; t < 10 && restedAt < 0; t += 1.0 / 60)
            if (!swing.moving(t))
                restedAt = t;
        EXPECT_GT(restedAt, 0.5) << c.name;
        EXPECT_LT(restedAt, c.restsBefore) << c.name;
        EXPECT_TRUE(fine.moving(restedAt)) << c.name << ": the default tolerance is finer";
        for (double t = restedAt; t < restedAt + 3; t += 0.01) {
            ASSERT_FALSE(swing.moving(t)) << c.name << " moved again at " << t;
            ASSERT_EQ(swing.value(t), 0.0) << c.name;
        }
    }
}

// A spring sent off again after it came to rest moves for as long as the new spring takes,
// however soon the first came to rest.
TEST(MotionTest, ASpringSentOffAgainAfterRestingMovesAnew) {
    Motion motion(0, Motion::pixelTolerance);
    motion.springTo(2, Motion::Spring::response(0.2, 1.0), 0);
    double restedAfter = -1;
    for (double t = 0; t < 5 && restedAfter < 0; t += 1.0 / 60)
        if (!motion.moving(t))
            restedAfter = t;
    ASSERT_GT(restedAfter, 0);
    motion.springTo(400, Motion::Spring::response(1.2, 0.9), 10);
    EXPECT_TRUE(motion.moving(10 + restedAfter + 0.2));
    EXPECT_LT(motion.value(10 + restedAfter + 0.2), 390);
    EXPECT_FALSE(motion.moving(30));
}
