/*
 * Sets up the puzzle's two particle emitters and runs the falling stars. makeemitters comes first,
 * since sparkle and popstar address the emitters by name. starframe is the per-frame step: it may
 * add a star, then moves and raises those made so far. The stars and their speeds sit in two
 * vectors with matching indices, so both must grow together.
 */
#include "scenes/puzzle/celebration.hpp"

#include "app/particlepresets.hpp"

#include <eng/audio.hpp>
#include <eng/engine.hpp>

#include <random>

namespace puzzle {

// ---- the part ----

void celebration::makeemitters(eng::Group* group) {
    eng::Particles& particles = engine_.particles();
    particles.createEmitter("E1", 348, 254, 0, false, false, group);
    particles.defineType("FairyDust", app::particles::presetnamed("FairyDust"));
    particles.attach("E1", "FairyDust", 10, 500, 0);

    particles.createEmitter("E3", -100, -100, 0, false, false, group);
    popsound_ = engine_.audio().loadSound("pop.wav");
    // Each burst pops once, on any free channel.
    eng::PlayOptions pop;
    pop.channel = 0;
    pop.loops = 0;
    particles.setEmitterSound("E3", popsound_, std::move(pop));
    particles.defineType("BigSplat", app::particles::presetnamed("BigSplat"));
    particles.attach("E3", "BigSplat", 6, 500, 0);
    particles.setEmitterScale("E3", 0.45f);
    // The emitter is created off to the side and moved here afterwards; popstar moves it again to
    // the touch.
    particles.setEmitterPosition("E3", 348, 254);
}

void celebration::sparkle(eng::Group* group, float x, float y) {
    eng::Particles& particles = engine_.particles();
    particles.setEmitterPosition("E1", x, y);
    // The sparkles show in front of the piece they burst over.
    if (eng::Node* sparkles = particles.emitterNode("E1")) group->insert(sparkles);
}

void celebration::spawnstar(eng::Group* group, const Draw& draw, std::mt19937& random) {
    // The number counts stars ever made, popped ones included, so after star 20 it stands at 21
    // and no more come.
    if (nextstar_ > kMaxStars) return;
    // One value in ten lets a star through, so they appear at irregular intervals.
    if (draw(1, 10) != 7) return;
    eng::Image* star = engine_.newImage(group, "star.png", 32, 32);
    star->name = "star" + std::to_string(nextstar_);
    star->x = static_cast<float>(draw(103, 400));
    star->y = -20;
    // The handler keeps a reference to the generator, which must outlive it.
    hooks_.ontouch(star, [this, star, &random](eng::TouchEvent& e) { return popstar(*star, e, random); });
    const float speed = static_cast<float>(draw(5, 10)) * 0.1f;
    const float spin = draw(1, 2) == 2 ? 1.f : -1.f;
    eng::Tween turn;
    // Faster stars also turn faster: a draw of 5 gives speed 0.5 and a turn of 500 in 20 seconds,
    // a draw of 10 gives 1000.
    turn.rotation = speed * 1000 * spin;
    turn.time = 20000;
    engine_.animate(star, std::move(turn));
    stars_.push_back(star);
    starspeed_.push_back(speed);
    ++nextstar_;
}

bool celebration::popstar(eng::Node& star, eng::TouchEvent& event, std::mt19937& random) {
    // Later phases of the touch do nothing but still count as handled.
    if (event.phase != eng::TouchPhase::Began) return true;
    eng::Particles& particles = engine_.particles();
    particles.setEmitterRotation("E3", std::uniform_real_distribution<float>(0, 360)(random));
    particles.setEmitterPosition("E3", event.x, event.y);
    // Hidden rather than removed, because stars_ keeps the pointer and starframe goes on moving
    // it.
    star.isVisible = false;
    particles.start("E3", true);
    return true;
}

void celebration::starframe(eng::Group* group, const Draw& draw, std::mt19937& random) {
    spawnstar(group, draw, random);
    for (size_t i = 0; i < stars_.size(); ++i) stars_[i]->y += starspeed_[i];
    for (eng::Node* star : stars_) group->insert(star);
}

void celebration::releasesound() {
    engine_.audio().dispose(popsound_);
    popsound_.reset();
}

}  // namespace puzzle
