#pragma once
// Easing curves: progress in [0, 1] to eased progress (0 at 0, 1 at 1; Back and Elastic overshoot).
#include <cstdint>

namespace lw {

enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

/// The parameters of an ease. `overshootOrAmplitude` is the overshoot of Back eases and the
/// amplitude of Elastic eases; `period` is used by Elastic eases only (0 = the default period).
struct EaseParams {
    static constexpr float kDefaultOvershoot = 1.70158f;
    float overshootOrAmplitude = kDefaultOvershoot;
    float period = 0;
};

/// Eases progress `t` (clamped to [0, 1]) with `ease`.
float evaluateEase(Ease ease, float t, const EaseParams& params = {});

/// The name of an ease as written in code ("OutBack"); "Linear" for unknown values.
const char* easeName(Ease ease);

}  // namespace lw
