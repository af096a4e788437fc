/*
 * Maps progress to eased progress without keeping any state. evaluateEase() clamps its input and
 * picks a formula by ease. Most in-out forms pass their in-curve to inOut(), which halves and
 * mirrors it; sine and elastic have in-out formulas of their own. The elastic curves share
 * elasticShape(), which turns the caller's parameters into a usable amplitude, period and phase.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/Math.h"

namespace lw {

namespace {

constexpr float kHalfPi = kPi / 2;
constexpr float kTwoPi = kPi * 2;
// Back: the in-out form scales the overshoot so that the curve overshoots by the same ratio.
constexpr float kInOutBackScale = 1.525f;
// Elastic: the default period, and the longer one of the in-out form.
constexpr float kElasticPeriod = 0.3f;
constexpr float kInOutElasticPeriod = 0.45f;
// Expo: the exponent at t = 1.
constexpr float kExpoPower = 10;
// Bounce: the four parabolas of the out-bounce curve.
constexpr float kBounceScale = 7.5625f;
// The scale is this divisor squared, so the first parabola reaches exactly 1 at t = 1 / 2.75.
constexpr float kBounceDivisor = 2.75f;

// Penner's out-bounce.
float outBounce(float t) {
    if (t < 1 / kBounceDivisor) return kBounceScale * t * t;
    if (t < 2 / kBounceDivisor) {
        // Each later branch centres t on its own parabola and lifts it so that both of its ends
        // touch 1. Here the half width is 0.5 / 2.75, which gives 0.25 + 0.75 = 1.
        t -= 1.5f / kBounceDivisor;
        return kBounceScale * t * t + 0.75f;
    }
    if (t < 2.5f / kBounceDivisor) {
        t -= 2.25f / kBounceDivisor;
        return kBounceScale * t * t + 0.9375f;
    }
    t -= 2.625f / kBounceDivisor;
    return kBounceScale * t * t + 0.984375f;
}

// Penner's elastic: an amplitude below 1 is raised to 1 and the phase is then a quarter period.
void elasticShape(const EaseParams& p, float defaultPeriod, float& amplitude, float& period,
                  float& phase) {
    // A zero or negative period selects the default, which also keeps the callers from dividing by
    // zero.
    period = p.period > 0 ? p.period : defaultPeriod;
    amplitude = p.amplitude;
    if (amplitude < 1) {
        amplitude = 1;
        phase = period / 4;
    } else {
        // This phase makes the sine term equal -1 at t = 0 of the out-curve, so that the curve
        // starts at 0. Amplitude 2 gives asin(0.5), a twelfth of a period. Raising small
        // amplitudes to 1 first keeps the argument within the range of asin.
        phase = period / kTwoPi * std::asin(1 / amplitude);
    }
}

float inElastic(float t, const EaseParams& p, float defaultPeriod) {
    // The ends are returned directly because the decaying factor never reaches 0: at t = 0 it is
    // still 2^-10.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    float a, per, s;
    elasticShape(p, defaultPeriod, a, per, s);
    t -= 1;
    return -(a * std::pow(2.0f, kExpoPower * t) * std::sin((t - s) * kTwoPi / per));
}

float outElastic(float t, const EaseParams& p) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    float a, per, s;
    elasticShape(p, kElasticPeriod, a, per, s);
    return a * std::pow(2.0f, -kExpoPower * t) * std::sin((t - s) * kTwoPi / per) + 1;
}

float inOutElastic(float t, const EaseParams& p) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    float a, per, s;
    elasticShape(p, kInOutElasticPeriod, a, per, s);
    // Progress becomes -1 to 1, with the growing wave below 0 and the decaying one from 0 on. At t
    // = 0.5 the second formula gives -0.5 + 1 = 0.5, where the halves meet.
    t = t * 2 - 1;
    if (t < 0)
        return -0.5f * (a * std::pow(2.0f, kExpoPower * t) * std::sin((t - s) * kTwoPi / per));
    return a * std::pow(2.0f, -kExpoPower * t) * std::sin((t - s) * kTwoPi / per) * 0.5f + 1;
}

// The in-out form of an in-curve: the in-curve on the first half, its mirror on the second.
template <class F>
float inOut(float t, F in) {
    // With a square in-curve, t = 0.75 gives in(0.5) = 0.25, halved to 0.125 and mirrored to
    // 0.875.
    return t < 0.5f ? in(t * 2) / 2 : 1 - in((1 - t) * 2) / 2;
}

float powIn(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}

}  // namespace

float evaluateEase(Ease ease, float t, const EaseParams& p) {
    // The clamp also keeps the square roots of the Circ curves from taking a negative argument.
    t = std::clamp(t, 0.0f, 1.0f);
    const float s = p.overshoot;
    switch (ease) {
        case Ease::Linear:
            return t;
        // Sine, Quad..Quint, Expo, Circ, Back, Elastic, Bounce: Robert Penner's easing equations.
        case Ease::InSine:
            return 1 - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1);
        case Ease::InQuad:
            return powIn(t, 2);
        case Ease::OutQuad:
            return 1 - powIn(1 - t, 2);
        case Ease::InOutQuad:
            return inOut(t, [](float x) { return powIn(x, 2); });
        case Ease::InCubic:
            return powIn(t, 3);
        case Ease::OutCubic:
            return 1 - powIn(1 - t, 3);
        case Ease::InOutCubic:
            return inOut(t, [](float x) { return powIn(x, 3); });
        case Ease::InQuart:
            return powIn(t, 4);
        case Ease::OutQuart:
            return 1 - powIn(1 - t, 4);
        case Ease::InOutQuart:
            return inOut(t, [](float x) { return powIn(x, 4); });
        case Ease::InQuint:
            return powIn(t, 5);
        case Ease::OutQuint:
            return 1 - powIn(1 - t, 5);
        case Ease::InOutQuint:
            return inOut(t, [](float x) { return powIn(x, 5); });
        case Ease::InExpo:
            // The power alone would give about 0.001 at t = 0, so the start would jump.
            return t <= 0 ? 0 : std::pow(2.0f, kExpoPower * (t - 1));
        case Ease::OutExpo:
            return t >= 1 ? 1 : 1 - std::pow(2.0f, -kExpoPower * t);
        case Ease::InOutExpo:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return inOut(t, [](float x) { return std::pow(2.0f, kExpoPower * (x - 1)); });
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return inOut(t, [](float x) { return 1 - std::sqrt(1 - x * x); });
        case Ease::InBack:
            // The result is negative while t is below s / (s + 1), about 0.63 for the default
            // overshoot; t = 0.5 gives about -0.088.
            return t * t * ((s + 1) * t - s);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InOutBack: {
            float k = s * kInOutBackScale;
            return inOut(t, [k](float x) { return x * x * ((k + 1) * x - k); });
        }
        case Ease::InElastic:
            return inElastic(t, p, kElasticPeriod);
        case Ease::OutElastic:
            return outElastic(t, p);
        case Ease::InOutElastic:
            return inOutElastic(t, p);
        case Ease::InBounce:
            // The out-curve is flipped in both time and value, so the small bounces come first.
            return 1 - outBounce(1 - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            return inOut(t, [](float x) { return 1 - outBounce(1 - x); });
    }
    // Reached only by a value outside the enum, which then behaves as Linear.
    return t;
}

const char* easeName(Ease ease) {
    static constexpr const char* kNames[] = {
        "Linear",      "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
        "InOutQuad",   "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
        "InOutQuart",  "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
        "InOutExpo",   "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
        "InOutBack",   "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
        "InOutBounce",
    };
    // The names are looked up by enum value, so the table must keep the order of Ease; a new ease
    // needs its name at the same position.
    auto i = static_cast<size_t>(ease);
    return i < std::size(kNames) ? kNames[i] : kNames[0];
}

}  // namespace lw
