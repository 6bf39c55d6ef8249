// Timers, frame listeners and posted callbacks on the virtual clock.
#include "../engine_impl.hpp"

#include <algorithm>

namespace eng {

TimerId Engine::after(double ms, std::function<void()> fn) {
    auto& rt = impl_->rt;
    TimerId id = rt.newId();
    if (fn && rt.isLive(scope_)) rt.timers[id] = {now() + std::max(0.0, ms), scope_, std::move(fn)};
    return id;
}

void Engine::cancelTimer(TimerId id) { impl_->rt.timers.erase(id); }

ListenerId Engine::addFrameListener(std::function<void()> fn) {
    auto& rt = impl_->rt;
    ListenerId id = rt.newId();
    if (fn && rt.isLive(scope_))
        rt.frameListeners[id] = {scope_, std::make_shared<std::function<void()>>(std::move(fn))};
    return id;
}

void Engine::removeFrameListener(ListenerId id) { impl_->rt.frameListeners.erase(id); }

namespace runtime {

void runCallback(Engine& engine, ScopeId scope, const std::function<void()>& fn) {
    auto& rt = engine.impl().rt;
    ++rt.callbackDepth;
    engine.inScope(scope, fn);
    --rt.callbackDepth;
    if (rt.callbackDepth == 0) engine.scenes().applyPending();
}

void drainPosted(Engine& engine) {
    auto& rt = engine.impl().rt;
    std::vector<Posted> batch;
    {
        std::lock_guard<std::mutex> lock(rt.postMutex);
        batch.swap(rt.posted);
    }
    for (auto& p : batch)
        if (rt.isLive(p.scope)) runCallback(engine, p.scope, p.fn);
}

void fireTimers(Engine& engine) {
    auto& rt = engine.impl().rt;
    const double now = engine.now() + kTimeEpsilon;
    // Those due now, earliest first; ties in the order they were started.
    std::vector<std::pair<double, TimerId>> due;
    for (const auto& [id, t] : rt.timers)
        if (t.due <= now) due.emplace_back(t.due, id);
    std::sort(due.begin(), due.end());
    for (const auto& [when, id] : due) {
        auto it = rt.timers.find(id);
        if (it == rt.timers.end()) continue;  // cancelled by an earlier one
        Timer t = std::move(it->second);
        rt.timers.erase(it);
        runCallback(engine, t.scope, t.fn);
    }
}

void runFrameListeners(Engine& engine) {
    auto& rt = engine.impl().rt;
    if (rt.frameListeners.empty()) return;
    // Listeners added during this tick first run on the next one.
    const ListenerId last = rt.frameListeners.rbegin()->first;
    for (auto it = rt.frameListeners.begin(); it != rt.frameListeners.end() && it->first <= last;) {
        ListenerId id = it->first;
        auto fn = it->second.fn;  // keeps it alive if it removes itself
        runCallback(engine, it->second.scope, *fn);
        it = rt.frameListeners.upper_bound(id);
    }
}

}  // namespace runtime
}  // namespace eng
