#pragma once
// The celebration's own part of a puzzle scene: the sparkle and confetti
// emitters, whether the puzzle is done and the scene celebrates, and the stars
// that fall and pop.
#include "scenes/puzzle/tray.hpp"
#include "scenes/shared/slots.hpp"

#include <eng/audio.hpp>
#include <eng/display.hpp>
#include <eng/engine.hpp>
#include <eng/input.hpp>
#include <eng/particles.hpp>

#include <random>
#include <vector>

namespace puzzle {

// Stars are made while fewer than this many exist.
inline constexpr int kMaxStars = 20;

struct testaccess;

class celebration {
public:
    // The stars' handlers join `hooks`, which the scene releases at its teardown.
    celebration(eng::Engine& engine, scenes::hookset& hooks) : engine_(engine), hooks_(hooks) {}
    celebration(const celebration&) = delete;
    celebration& operator=(const celebration&) = delete;

    // "E1" (FairyDust) and "E3" (its sound "pop.wav", BigSplat) in `group`.
    void makeemitters(eng::Group* group);
    // The sparkles over a piece that has just snapped, in front of it.
    void sparkle(eng::Group* group, float x, float y);

    // The completion's two marks: the puzzle is done, then the scene celebrates.
    void markdone() { puzzledone_ = true; }
    void markcelebrating() { celebrating_ = true; }
    bool puzzledone() const { return puzzledone_; }
    bool celebrating() const { return celebrating_; }

    // One frame of the stars: maybe a new one, every star a step down, every
    // star raised in the order they were made. `random` pops a star's confetti.
    void starframe(eng::Group* group, const Draw& draw, std::mt19937& random);
    // Lets the pop sound go (after the particle effects are cleaned up).
    void releasesound();

private:
    friend struct testaccess;
    void spawnstar(eng::Group* group, const Draw& draw, std::mt19937& random);
    bool popstar(eng::Node& star, eng::TouchEvent& event, std::mt19937& random);

    eng::Engine& engine_;
    scenes::hookset& hooks_;
    eng::SoundRef popsound_;
    bool puzzledone_ = false;
    bool celebrating_ = false;
    std::vector<eng::Node*> stars_;
    std::vector<float> starspeed_;
    int nextstar_ = 1;
};

}  // namespace puzzle
