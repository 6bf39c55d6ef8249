#pragma once
// A look inside the particle effects for tests: each live particle of an emitter,
// in the order they were emitted, in the coordinates of the emitter's group.
#include <eng/particles.hpp>

#include <string>
#include <vector>

namespace eng::detail {

struct ParticleView {
    float x = 0, y = 0;
    float alpha = 0, scale = 0, rotation = 0;  // scale includes the emitter's
    Color color;                               // 0..1
    double ageMs = 0;
};

std::vector<ParticleView> particlesOf(const Particles& particles, const std::string& emitter);

}  // namespace eng::detail
