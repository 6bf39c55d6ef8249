#pragma once
// The title's fades of alpha: one at a time per object, so a new fade of an
// object, or an alpha set at once, takes over from the fade that still runs.
#include <eng/display.hpp>
#include <eng/engine.hpp>

#include <map>

namespace title {

class fader {
public:
    explicit fader(eng::Engine& engine) : engine_(engine) {}
    fader(const fader&) = delete;
    fader& operator=(const fader&) = delete;

    // Fades an object's alpha over `ms`, in place of a fade of it that still runs.
    void fade(eng::Node* node, float alpha, double ms) {
        if (auto it = fades_.find(node); it != fades_.end()) engine_.cancelAnimation(it->second);
        eng::Tween t;
        t.alpha = alpha;
        t.time = ms;
        fades_[node] = engine_.animate(node, std::move(t));
    }
    // Sets an object's alpha at once, stopping a fade of it that still runs.
    void set(eng::Node* node, float alpha) {
        if (auto it = fades_.find(node); it != fades_.end()) {
            engine_.cancelAnimation(it->second);
            fades_.erase(it);
        }
        node->alpha = alpha;
    }
    // Forgets every fade (the teardown has cancelled them all).
    void clear() { fades_.clear(); }

private:
    eng::Engine& engine_;
    std::map<eng::Node*, eng::AnimId> fades_;
};

}  // namespace title
