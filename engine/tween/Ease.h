#pragma once
// Easing curves: progress in [0, 1] to eased progress (0 at 0, 1 at 1; Back and Elastic overshoot).
#include <cstdint>

namespace lw {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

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
