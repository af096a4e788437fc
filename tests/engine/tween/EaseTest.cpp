/*
 * Checks the easing curves against tables of expected numbers, with a small tolerance. One table
 * holds a row of five samples per curve, taken with default parameters; a second, local to its
 * test, varies overshoot, amplitude and period. The default table also supplies the end values for
 * the clamping test, so editing a row affects two tests.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/tween/Ease.h"

namespace lw {
namespace {

struct EaseCase {
    Ease ease;
    // Paired by index with kTimes, so the two lengths must change together: a longer kTimes would
    // read past the end of this array.
    std::array<float, 5> values;  // at t = 0, 0.25, 0.5, 0.75, 1
};

// Robert Penner's equations in their original (t, b, c, d) form, evaluated independently.
const EaseCase kCases[] = {
    {Ease::Linear, {0.000000f, 0.250000f, 0.500000f, 0.750000f, 1.000000f}},
    {Ease::InSine, {0.000000f, 0.076120f, 0.292893f, 0.617317f, 1.000000f}},
    {Ease::OutSine, {0.000000f, 0.382683f, 0.707107f, 0.923880f, 1.000000f}},
    {Ease::InOutSine, {0.000000f, 0.146447f, 0.500000f, 0.853553f, 1.000000f}},
    {Ease::InQuad, {0.000000f, 0.062500f, 0.250000f, 0.562500f, 1.000000f}},
    {Ease::OutQuad, {0.000000f, 0.437500f, 0.750000f, 0.937500f, 1.000000f}},
    {Ease::InOutQuad, {0.000000f, 0.125000f, 0.500000f, 0.875000f, 1.000000f}},
    {Ease::InCubic, {0.000000f, 0.015625f, 0.125000f, 0.421875f, 1.000000f}},
    {Ease::OutCubic, {0.000000f, 0.578125f, 0.875000f, 0.984375f, 1.000000f}},
    {Ease::InOutCubic, {0.000000f, 0.062500f, 0.500000f, 0.937500f, 1.000000f}},
    {Ease::InQuart, {0.000000f, 0.003906f, 0.062500f, 0.316406f, 1.000000f}},
    {Ease::OutQuart, {0.000000f, 0.683594f, 0.937500f, 0.996094f, 1.000000f}},
    {Ease::InOutQuart, {0.000000f, 0.031250f, 0.500000f, 0.968750f, 1.000000f}},
    {Ease::InQuint, {0.000000f, 0.000977f, 0.031250f, 0.237305f, 1.000000f}},
    {Ease::OutQuint, {0.000000f, 0.762695f, 0.968750f, 0.999023f, 1.000000f}},
    {Ease::InOutQuint, {0.000000f, 0.015625f, 0.500000f, 0.984375f, 1.000000f}},
    {Ease::InExpo, {0.000000f, 0.005524f, 0.031250f, 0.176777f, 1.000000f}},
    {Ease::OutExpo, {0.000000f, 0.823223f, 0.968750f, 0.994476f, 1.000000f}},
    {Ease::InOutExpo, {0.000000f, 0.015625f, 0.500000f, 0.984375f, 1.000000f}},
    {Ease::InCirc, {0.000000f, 0.031754f, 0.133975f, 0.338562f, 1.000000f}},
    {Ease::OutCirc, {0.000000f, 0.661438f, 0.866025f, 0.968246f, 1.000000f}},
    {Ease::InOutCirc, {0.000000f, 0.066987f, 0.500000f, 0.933013f, 1.000000f}},
    {Ease::InBack, {0.000000f, -0.064137f, -0.087698f, 0.182590f, 1.000000f}},
    {Ease::OutBack, {0.000000f, 0.817410f, 1.087697f, 1.064137f, 1.000000f}},
    {Ease::InOutBack, {0.000000f, -0.099682f, 0.500000f, 1.099682f, 1.000000f}},
    {Ease::InElastic, {0.000000f, -0.005524f, -0.015625f, 0.088388f, 1.000000f}},
    {Ease::OutElastic, {0.000000f, 0.911612f, 1.015625f, 1.005524f, 1.000000f}},
    {Ease::InOutElastic, {0.000000f, 0.011969f, 0.500000f, 0.988031f, 1.000000f}},
    {Ease::InBounce, {0.000000f, 0.027344f, 0.234375f, 0.527344f, 1.000000f}},
    {Ease::OutBounce, {0.000000f, 0.472656f, 0.765625f, 0.972656f, 1.000000f}},
    {Ease::InOutBounce, {0.000000f, 0.117188f, 0.500000f, 0.882812f, 1.000000f}},
};
constexpr float kTimes[] = {0, 0.25f, 0.5f, 0.75f, 1};
// Wide enough for values rounded to six decimals, yet tight enough to catch an exponential curve
// that misses its ends: 2^(10(t-1)) at t = 0 is about 0.000977, while the InExpo row demands 0.
constexpr float kTol = 2e-5f;

TEST(Ease, MatchesPublishedFormulasAtQuarterPoints) {
    for (const EaseCase& c : kCases) {
        for (size_t i = 0; i < std::size(kTimes); ++i) {
            // No parameters are passed, so the Back and Elastic rows also pin the default
            // overshoot, amplitude and period.
            EXPECT_NEAR(evaluateEase(c.ease, kTimes[i]), c.values[i], kTol)
                << easeName(c.ease) << " at " << kTimes[i];
        }
    }
}

TEST(Ease, OvershootAmplitudeAndPeriodChangeTheCurve) {
    struct ParamCase {
        Ease ease;
        EaseParams params;
        std::array<float, 5> values;
    };
    // Parameters not named in a row keep their defaults. With overshoot 3, OutBack is 1 + u*u*(4u
    // + 3) where u = t - 1: at t = 0.5, u = -0.5 gives 1 + 0.25 * 1 = 1.25, and at t = 0.25 the
    // bracket is zero, giving exactly 1.
    const ParamCase cases[] = {
        {Ease::OutBack, {.overshoot = 3}, {0, 1, 1.25f, 1.125f, 1}},
        {Ease::OutElastic,
         {.amplitude = 2, .period = 0.5f},
         {0, 1.176777f, 0.968750f, 1.005524f, 1}},
        // An amplitude below 1 is the standard elastic: amplitude 1, period 0.3.
        {Ease::OutElastic, {.amplitude = 0.1f}, {0, 0.911612f, 1.015625f, 1.005524f, 1}},
    };
    for (const ParamCase& c : cases) {
        for (size_t i = 0; i < std::size(kTimes); ++i) {
            EXPECT_NEAR(evaluateEase(c.ease, kTimes[i], c.params), c.values[i], kTol)
                << easeName(c.ease) << " at " << kTimes[i];
        }
    }
}

TEST(Ease, ProgressOutsideTheUnitRangeIsClamped) {
    for (const EaseCase& c : kCases) {
        // Unclamped, InQuad would return 0.25 here instead of 0, and 2.25 instead of 1 at t = 1.5.
        // Curves may still overshoot inside the range, since it is the progress that is clamped
        // and not the result.
        EXPECT_NEAR(evaluateEase(c.ease, -0.5f), c.values[0], kTol) << easeName(c.ease);
        EXPECT_NEAR(evaluateEase(c.ease, 1.5f), c.values[4], kTol) << easeName(c.ease);
    }
}

}  // namespace
}  // namespace lw
