#pragma once
// Value animations: every tween is update(t) over normalised time 0..1 through an easing.
#include <eng/types.hpp>
#include <optional>

namespace eng {

enum class Ease {
    Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic, InExpo, OutExpo, InOutExpo, OutBack, InBack
};
float ease(Ease e, float t);  // t in 0..1

struct Tween {
    std::optional<float> x, y, rotation, alpha, xScale, yScale;
    double time = 500;   // ms
    double delay = 0;    // ms before it starts (the start values are read then)
    Ease easing = Ease::Linear;
    bool delta = false;  // values are offsets from the values at the start
    std::function<void()> onComplete;
};

}  // namespace eng
