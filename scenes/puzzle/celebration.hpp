#pragma once
// Completion and the live scene: the sparkle and confetti emitters, the stars
// that fall and pop, and each celebration frame's idle animations and head sways.
#include "scenes/puzzle/decorations.hpp"
#include "scenes/puzzle/tray.hpp"

#include <eng/particles.hpp>

namespace puzzle {

// The sparkles of a snap (emitter "E1") and the confetti of a popped star ("E3").
eng::ParticleType fairydust();
eng::ParticleType bigsplat();

// Stars are made while fewer than this many exist.
inline constexpr int kMaxStars = 20;

// One frame's idle rolls, in the fixed kind order: a roll per shown animal,
// and on its hit a pick that plays one part (or nothing).
void idleframe(decorations& decor, const Draw& draw);

// One frame of a head sway: the rotation r first turns towards -range; past
// either bound the direction flag d turns it back.
void swayframe(float& r, bool& d, float range, float step);
// The sways of every shown swaying head (the tiger's, then the lion's).
void swayheads(decorations& decor, const scenedefinition& definition);

}  // namespace puzzle
