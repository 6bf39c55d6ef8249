// Touch and key dispatch, touch focus, and what happens when a node is destroyed.
#include "../engine_impl.hpp"

#include <algorithm>

namespace eng {

const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Cancelled: return "cancelled";
    }
    return "?";
}

namespace {

// Front to back: a group's children (last inserted first) before the group itself.
// Invisible or fully transparent branches take no touches.
struct Candidate {
    Node* node;
    std::weak_ptr<const int> alive;  // a handler may destroy objects further down the list
};

void collectTouchable(Node* node, Point p, std::vector<Candidate>& out) {
    if (!node->isVisible || node->alpha <= 0) return;
    if (node->isGroup()) {
        auto* g = static_cast<Group*>(node);
        for (size_t i = g->numChildren(); i-- > 0;) collectTouchable(g->child(i), p, out);
    }
    if (node->hasTouch() && node->hitTest(p)) out.push_back({node, node->lifeToken()});
}

}  // namespace

// ---- touches ----

void Engine::touch(TouchPhase phase, float x, float y) {
    auto& rt = impl_->rt;
    // One touch at a time: a second finger going down, or moves and releases of
    // no touch (or of a touch that was taken), are ignored.
    if (phase == TouchPhase::Began) {
        if (rt.touchDown) return;
        rt.touchDown = true;
        rt.touchStart = {x, y};
    } else if (!rt.touchDown) {
        return;
    }
    rt.touchLast = {x, y};
    const bool last = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    if (last) rt.touchDown = false;

    TouchEvent event;
    event.phase = phase;
    event.x = x;
    event.y = y;
    event.xStart = rt.touchStart.x;
    event.yStart = rt.touchStart.y;
    event.time = now();

    ++rt.touchDispatch;
    runtime::runCallback(*this, scope_, [&] {
        if (impl_->alerts && detail::alertsTouch(*impl_->alerts, event)) return;
        if (scenes_->isChanging()) return;  // swallowed while a scene change runs
        if (focus_) {
            focus_->dispatchTouch(event);
            return;
        }
        std::vector<Candidate> candidates;
        collectTouchable(stage_, {x, y}, candidates);
        for (const Candidate& c : candidates)
            if (!c.alive.expired() && c.node->dispatchTouch(event)) break;
    });
    --rt.touchDispatch;
    // Focus lasts for one touch.
    if (last) focus_ = nullptr;
    if (rt.touchDispatch > 0) return;
    // What took the touch, or moved its focus, while it was handed out has its
    // cancelled phase now.
    Node* lostfocus = rt.cancelledFocusAlive.expired() ? nullptr : rt.cancelledFocus;
    rt.cancelledFocus = nullptr;
    rt.cancelledFocusAlive.reset();
    const bool taken = rt.cancelPending;
    rt.cancelPending = false;
    if (lostfocus && !last) sendCancelled(lostfocus, false);
    if (taken) cancelTouch();
}

void Engine::sendCancelled(Node* target, bool underIfNone) {
    auto& rt = impl_->rt;
    TouchEvent event;
    event.phase = TouchPhase::Cancelled;
    event.x = rt.touchLast.x;
    event.y = rt.touchLast.y;
    event.xStart = rt.touchStart.x;
    event.yStart = rt.touchStart.y;
    event.time = now();
    std::weak_ptr<const int> alive;
    if (target) alive = target->lifeToken();
    ++rt.touchDispatch;
    runtime::runCallback(*this, scope_, [&] {
        if (target) {
            if (!alive.expired()) target->dispatchTouch(event);
            return;
        }
        // Without a holder it goes where the touch's other events go: nowhere
        // while a scene change runs.
        if (!underIfNone || scenes_->isChanging()) return;
        std::vector<Candidate> candidates;
        collectTouchable(stage_, {event.x, event.y}, candidates);
        for (const Candidate& c : candidates)
            if (!c.alive.expired() && c.node->dispatchTouch(event)) break;
    });
    --rt.touchDispatch;
}

void Engine::cancelTouch() {
    auto& rt = impl_->rt;
    if (!rt.touchDown) return;
    if (rt.touchDispatch > 0) {
        rt.cancelPending = true;  // once the event being handed out is done
        return;
    }
    rt.touchDown = false;
    Node* holder = focus_;
    focus_ = nullptr;
    sendCancelled(holder, true);
}

void Engine::setFocus(Node* node) {
    Node* previous = focus_;
    focus_ = node;
    auto& rt = impl_->rt;
    // Released, kept or newly taken: nobody loses the touch.
    if (!rt.touchDown || !previous || !node || previous == node) return;
    if (rt.touchDispatch > 0) {
        rt.cancelledFocus = previous;
        rt.cancelledFocusAlive = previous->lifeToken();
        return;
    }
    sendCancelled(previous, false);
}

void Engine::nodeDestroyed(Node* node) {
    if (focus_ == node) focus_ = nullptr;
    auto& rt = impl_->rt;
    if (!rt.animations.empty())
        std::erase_if(rt.animations, [node](const auto& kv) { return kv.second.target == node; });
}

// ---- keys ----

bool Engine::key(const std::string& keyName, KeyPhase phase) {
    auto& rt = impl_->rt;
    KeyEvent event{keyName, phase};
    bool consumed = false;
    runtime::runCallback(*this, scope_, [&] {
        if (impl_->alerts && detail::alertsKey(*impl_->alerts, event)) {
            consumed = true;
            return;
        }
        if (rt.keyListeners.empty()) return;
        const ListenerId last = rt.keyListeners.rbegin()->first;
        for (auto it = rt.keyListeners.begin(); it != rt.keyListeners.end() && it->first <= last;) {
            ListenerId id = it->first;
            auto fn = it->second.fn;
            inScope(it->second.scope, [&] { consumed = (*fn)(event); });
            if (consumed) return;
            it = rt.keyListeners.upper_bound(id);
        }
    });
    return consumed;
}

ListenerId Engine::addKeyListener(KeyHandler fn) {
    auto& rt = impl_->rt;
    ListenerId id = rt.newId();
    if (fn && rt.isLive(scope_)) rt.keyListeners[id] = {scope_, std::make_shared<KeyHandler>(std::move(fn))};
    return id;
}

void Engine::removeKeyListener(ListenerId id) { impl_->rt.keyListeners.erase(id); }

}  // namespace eng
