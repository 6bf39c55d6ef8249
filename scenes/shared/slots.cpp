/*
 * Ties touch handlers, frame listeners and timers to a hookset through shared state objects. The
 * slot and the set each hold the state, so the set can release a registration whose slot is
 * already gone. In each state an id of 0 means nothing is registered, and a released flag, once
 * set, blocks later registration. A frame or timer slot stays with the set of its first add or
 * start, while a touch slot makes a new state at each set.
 */
#include "scenes/shared/slots.hpp"

namespace scenes {

void hookset::release() {
    // Set before the loop, so a slot that joins while the hooks are released starts out released.
    released_ = true;
    // A release may run inside one of the handlers it takes off; the handlers
    // themselves stay alive while they run (the engine holds them).
    std::vector<std::shared_ptr<detail::hook>> hooks;
    // Swapped out first: a nested release then finds an empty list, and a join cannot disturb the
    // loop.
    hooks.swap(hooks_);
    for (const auto& h : hooks) h->release();
}

// ---- touch handlers ----

struct touchslot::state : detail::hook {
    eng::Node* node = nullptr;
    std::weak_ptr<const int> alive;  // the object may go before the set
    eng::TouchHandler fn;
    eng::HandlerId id = 0;
    bool released = false;

    void attach() {
        if (released || id || !fn || alive.expired()) return;
        id = node->addTouch(fn);
    }
    void detach() {
        if (id && !alive.expired()) node->removeTouch(id);
        id = 0;
    }
    void release() override {
        detach();
        released = true;
    }
};

void touchslot::set(hookset& hooks, eng::Node* node, eng::TouchHandler fn) {
    if (s_) s_->release();
    s_ = std::make_shared<state>();
    s_->node = node;
    if (node) s_->alive = node->lifeToken();
    s_->fn = std::move(fn);
    s_->released = hooks.released();
    hooks.join(s_);
}

void touchslot::attach() {
    if (s_) s_->attach();
}

void touchslot::detach() {
    if (s_) s_->detach();
}

bool touchslot::attached() const { return s_ && s_->id != 0; }

void hookset::ontouch(eng::Node* node, eng::TouchHandler fn) {
    // The slot dies at the end of this call; through its share of the state the set can still take
    // the handler off.
    touchslot slot;
    slot.set(*this, node, std::move(fn));
    slot.attach();
}

// ---- frame listeners ----

struct frameslot::state : detail::hook {
    eng::Engine* engine = nullptr;
    eng::ListenerId id = 0;
    bool released = false;

    void remove() {
        if (id) engine->removeFrameListener(id);
        id = 0;
    }
    void release() override {
        remove();
        released = true;
    }
};

void frameslot::add(hookset& hooks, std::function<void()> fn) {
    if (!s_) {
        s_ = std::make_shared<state>();
        s_->engine = &hooks.engine();
        s_->released = hooks.released();
        hooks.join(s_);
    }
    // An add while a listener is registered drops the new fn and keeps the running one.
    if (s_->released || s_->id) return;
    s_->id = s_->engine->addFrameListener(std::move(fn));
}

void frameslot::remove() {
    if (s_) s_->remove();
}

bool frameslot::added() const { return s_ && s_->id != 0; }

// ---- timers ----

struct timerslot::state : detail::hook {
    eng::Engine* engine = nullptr;
    eng::TimerId id = 0;
    bool released = false;

    void cancel() {
        if (id) engine->cancelTimer(id);
        id = 0;
    }
    void release() override {
        cancel();
        released = true;
    }
};

void timerslot::start(hookset& hooks, double ms, std::function<void()> fn) {
    if (!s_) {
        s_ = std::make_shared<state>();
        s_->engine = &hooks.engine();
        s_->released = hooks.released();
        hooks.join(s_);
    }
    s_->cancel();
    if (s_->released) return;
    std::weak_ptr<state> weak = s_;
    s_->id = s_->engine->after(ms, [weak, fn = std::move(fn)] {
        // Cleared before fn runs, so fn may start this slot again without its new id being wiped.
        if (auto s = weak.lock()) s->id = 0;
        fn();
    });
}

void timerslot::cancel() {
    if (s_) s_->cancel();
}

bool timerslot::pending() const { return s_ && s_->id != 0; }

}  // namespace scenes
