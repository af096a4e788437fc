#pragma once
// Easing curves: progress in [0, 1] to eased progress (0 at 0, 1 at 1; Back and Elastic overshoot).
#include <cstdint>

namespace lw {

// Linear is t itself; every other curve is Robert Penner's easing equation of that name
// (t, b = 0, c = 1, d = 1), the in-out forms joining the in-curve and its mirror at t = 0.5.
// clang-format off
enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,           // quarter cosine and sine waves
    InQuad, OutQuad, InOutQuad,           // t^2
    InCubic, OutCubic, InOutCubic,        // t^3
    InQuart, OutQuart, InOutQuart,        // t^4
    InQuint, OutQuint, InOutQuint,        // t^5
    InExpo, OutExpo, InOutExpo,           // 2^(10 (t - 1)), exactly 0 at 0 and 1 at 1
    InCirc, OutCirc, InOutCirc,           // 1 - sqrt(1 - t^2)
    InBack, OutBack, InOutBack,           // t^2 ((s + 1) t - s), overshoot s = 1.70158
    InElastic, OutElastic, InOutElastic,  // decaying sine: amplitude a >= 1, period p = 0.3
    InBounce, OutBounce, InOutBounce,     // four parabolas of factor 7.5625 over 1 / 2.75
};
// clang-format on

/// The parameters of an ease: the overshoot of Back eases, the amplitude and period of
/// Elastic ones (period 0: 0.3, or 0.45 for InOutElastic). An amplitude below 1 means 1.
struct EaseParams {
    static constexpr float kDefaultOvershoot = 1.70158f;
    static constexpr float kDefaultAmplitude = 1;
    float overshoot = kDefaultOvershoot;
    float amplitude = kDefaultAmplitude;
    float period = 0;
};

/// Eases progress `t` (clamped to [0, 1]) with `ease`.
float evaluateEase(Ease ease, float t, const EaseParams& params = {});

/// The name of an ease as written in code ("OutBack"); "Linear" for unknown values.
const char* easeName(Ease ease);

}  // namespace lw
