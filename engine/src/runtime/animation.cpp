// Value animations (tweens) of node properties on the virtual clock.
#include "../engine_impl.hpp"

#include <algorithm>
#include <vector>
#include <cmath>
#include <numbers>

namespace eng {

float ease(Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float pi = std::numbers::pi_v<float>;
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * pi / 2);
        case Ease::OutSine: return std::sin(t * pi / 2);
        case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        }
        case Ease::InBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            return c3 * t * t * t - c1 * t * t;
        }
    }
    return t;
}

namespace runtime {

float* propRef(Node& n, int prop) {
    switch (prop) {
        case PropX: return &n.x;
        case PropY: return &n.y;
        case PropRotation: return &n.rotation;
        case PropAlpha: return &n.alpha;
        case PropXScale: return &n.xScale;
        case PropYScale: return &n.yScale;
    }
    return nullptr;
}

namespace {

// Reads the start values and takes the animated properties over from older
// animations of the same object: the later animation of a property prevails.
// An older one left with nothing to animate is replaced: it ends at once,
// without its completion callback.
void begin(Runtime& rt, AnimId id, Animation& a) {
    a.started = true;
    for (int p = 0; p < PropCount; ++p) {
        if (!a.active[p]) continue;
        a.from[p] = *propRef(*a.target, p);
        if (a.delta) a.to[p] += a.from[p];
    }
    std::vector<AnimId> replaced;
    for (auto& [otherId, other] : rt.animations) {
        if (otherId >= id) break;
        if (other.target != a.target || !other.started || other.finished) continue;
        bool left = false;
        for (int p = 0; p < PropCount; ++p) {
            if (a.active[p]) other.active[p] = false;
            left = left || other.active[p];
        }
        if (!left) replaced.push_back(otherId);
    }
    // Only older entries go, never the one being begun, so a walk over the
    // animations that is under way at `id` stays valid.
    for (AnimId old : replaced) rt.animations.erase(old);
}

}  // namespace

void updateAnimations(Engine& engine) {
    auto& rt = engine.impl().rt;
    if (rt.animations.empty()) return;
    const double now = engine.now();
    // First every animation writes its values, the finishing ones their exact
    // final values; only then do the completion callbacks run, so a callback
    // that chains the next animation starts it from the final value.
    std::vector<AnimId> finished;
    for (auto& [id, a] : rt.animations) {
        if (a.finished) continue;
        if (!a.started) {
            if (now + kTimeEpsilon < a.start) continue;
            begin(rt, id, a);
        }
        const double elapsed = now - a.start;
        const bool done = a.time <= 0 || elapsed >= a.time - kTimeEpsilon;
        const float k = done ? 1.0f : ease(a.easing, static_cast<float>(elapsed / a.time));
        for (int p = 0; p < PropCount; ++p) {
            if (!a.active[p]) continue;
            *propRef(*a.target, p) = done ? a.to[p] : a.from[p] + (a.to[p] - a.from[p]) * k;
        }
        if (done) {
            a.finished = true;
            finished.push_back(id);
        }
    }
    for (AnimId id : finished) {
        auto it = rt.animations.find(id);
        if (it == rt.animations.end()) continue;  // cancelled by an earlier callback
        std::function<void()> fn = std::move(it->second.onComplete);
        ScopeId scope = it->second.scope;
        rt.animations.erase(it);
        if (fn) runCallback(engine, scope, fn);
    }
}

}  // namespace runtime

AnimId Engine::animate(Node* target, Tween tween) {
    auto& rt = impl_->rt;
    AnimId id = rt.newId();
    if (!target || !rt.isLive(scope_)) return id;
    runtime::Animation a;
    a.scope = scope_;
    a.target = target;
    a.start = now() + std::max(0.0, tween.delay);
    a.time = std::max(0.0, tween.time);
    a.easing = tween.easing;
    a.delta = tween.delta;
    a.onComplete = std::move(tween.onComplete);
    const std::optional<float>* values[runtime::PropCount] = {&tween.x,     &tween.y,      &tween.rotation,
                                                              &tween.alpha, &tween.xScale, &tween.yScale};
    for (int p = 0; p < runtime::PropCount; ++p) {
        if (!values[p]->has_value()) continue;
        a.active[p] = true;
        a.to[p] = **values[p];
    }
    auto& stored = rt.animations.emplace(id, std::move(a)).first->second;
    // Without a delay the start values are those of now, not of the next tick.
    if (tween.delay <= 0) runtime::begin(rt, id, stored);
    return id;
}

void Engine::cancelAnimation(AnimId id) { impl_->rt.animations.erase(id); }

void Engine::cancelAllAnimations() {
    std::erase_if(impl_->rt.animations, [&](const auto& kv) { return kv.second.scope == scope_; });
}

bool Engine::isAnimating(const Node* target) const {
    for (const auto& [id, a] : impl_->rt.animations)
        if (a.target == target) return true;
    return false;
}

}  // namespace eng
