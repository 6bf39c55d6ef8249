#pragma once
// The one-scene extras of the scene definitions, as the cast's plain data.
#include "scenes/cast/definition.hpp"

#include <optional>

namespace puzzles {

// `sharkstop`: during the celebration the shark drifts only while its body's x is below x.
inline cast::driftstop sharkstop(float x = 190) { return {cast::kinds::shark, x}; }

// `sharkrise`: at completion the shark's body and eyes move to y 310 over 2200 ms,
// started after the bob's first half, which it prevails over.
inline cast::completionmove sharkrise() { return {cast::kinds::shark, std::nullopt, 310.0f, 2200, ""}; }

// `parrotwalk`: the parrot walks off to the left at a constant height: its legs
// run 800 ms a pass without end and play at completion, and its four parts move
// to x -400 over 36200 ms.
inline void parrotwalk(cast::livescene& d) {
    d.completionmoves.push_back({cast::kinds::parrot, -400.0f, std::nullopt, 36200, "legs"});
    d.sequenceoverrides.push_back({cast::kinds::parrot, "legs", {6, 7, 8}, 800, 0});
}

}  // namespace puzzles
