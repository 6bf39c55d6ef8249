#pragma once
// Completion and the live scene: the sparkle and confetti emitters, the stars
// that fall and pop, and each celebration frame's idle animations and head sways.
#include "scenes/puzzle/tray.hpp"

#include <eng/particles.hpp>

namespace puzzle {

// The sparkles of a snap (emitter "E1") and the confetti of a popped star ("E3").
eng::ParticleType fairydust();
eng::ParticleType bigsplat();

// Stars are made while fewer than this many exist.
inline constexpr int kMaxStars = 20;

}  // namespace puzzle
