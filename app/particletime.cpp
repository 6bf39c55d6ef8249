/*
 * Builds two particle effects by the same steps: create the emitter, define its two types from the
 * preset table, attach them by name, and start it if asked. The calls share the emitter name, so
 * the caller can use it afterwards.
 */
#include "app/particletime.hpp"

#include "app/particlepresets.hpp"

namespace app {
namespace {

// Comes to about 100 seconds.
constexpr double kForever = 99999;  // ms: longer than any visit

}  // namespace

void makefire(eng::Particles& particles, eng::Group* parent, const std::string& emitterName, bool start) {
    particles.createEmitter(emitterName, 375, 270, 0, start, true, parent);
    // presetnamed throws std::out_of_range for a name the table lacks, and by then the emitter has
    // been created.
    particles.defineType("FireParticles", app::particles::presetnamed("FireParticles"));
    particles.defineType("SmokeParticles2", app::particles::presetnamed("SmokeParticles2"));
    particles.attach(emitterName, "FireParticles", 3, kForever, 0);
    particles.attach(emitterName, "SmokeParticles2", 2, kForever, 0);
    particles.setEmitterScale(emitterName, 0.5f);
    if (start) particles.start(emitterName);
}

void makesnow(eng::Particles& particles, eng::Group* parent, const std::string& emitterName, bool start) {
    // On the 480 x 320 stage, x 240 is the middle and y -100 lies above the top edge.
    particles.createEmitter(emitterName, 240, -100, 180, false, true, parent);
    particles.defineType("Snow", app::particles::presetnamed("Snow"));
    particles.defineType("Smoke", app::particles::presetnamed("Smoke"));
    particles.attach(emitterName, "Snow", 25, kForever, 0);
    particles.attach(emitterName, "Smoke", 2, kForever, 0);
    if (start) particles.start(emitterName);
}

}  // namespace app
