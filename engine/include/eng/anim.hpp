#pragma once
// Value animations: every tween is update(t) over normalised time 0..1 through an easing.
// The rules the scenes rely on:
// - a tween that names no easing moves at an even pace (Linear);
// - of two tweens of one property of one object, the later one prevails from its
//   start; an earlier one left with no property of its own is replaced and never
//   calls its completion;
// - in a frame, every tween that ends writes its final values before any
//   completion of that frame runs, so a completion that starts the next tween
//   starts it from the finals;
// - cancelling (one, or all of the current scope) calls no completion.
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
