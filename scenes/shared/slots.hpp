#pragma once
// What a scene registers that has to stop at its teardown, before the scene's
// scope goes at the end of the crossfade: touch handlers, frame listeners and
// timers, each held by a slot that joins the scene's `hookset`. The teardown
// releases the whole set at once (`hookset::release`); from then on no slot of
// it can be put back, so a handler attached by a late timer finds nothing to
// attach to. The set also releases itself when it goes.
//
// What stays registered after that (the animations that run on through the
// crossfade, the call that asks for the next scene) belongs to the scene's
// scope, which the scene manager drops when the crossfade ends.
#include <eng/display.hpp>
#include <eng/engine.hpp>
#include <eng/types.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace scenes {

namespace detail {
// One registration of a set: released with the set.
struct hook {
    virtual ~hook() = default;
    virtual void release() = 0;
};
}  // namespace detail

class hookset {
public:
    explicit hookset(eng::Engine& engine) : engine_(engine) {}
    ~hookset() { release(); }
    hookset(const hookset&) = delete;
    hookset& operator=(const hookset&) = delete;

    // Takes every handler off, removes every listener, cancels every timer of
    // the set; from then on none of its slots registers anything.
    void release();
    bool released() const { return released_; }
    eng::Engine& engine() const { return engine_; }

    // A touch handler on `node` for the rest of the set's life.
    void ontouch(eng::Node* node, eng::TouchHandler fn);

    // Internal: the slots join the set through this.
    void join(std::shared_ptr<detail::hook> h) { hooks_.push_back(std::move(h)); }

private:
    eng::Engine& engine_;
    std::vector<std::shared_ptr<detail::hook>> hooks_;
    bool released_ = false;
};

// A touch handler that can be taken off its object and put back; putting it
// back while it is on, or once its set is released, does nothing.
class touchslot {
public:
    touchslot() = default;
    touchslot(const touchslot&) = delete;
    touchslot& operator=(const touchslot&) = delete;

    // Joins `hooks` with the handler for `node`, off until attach().
    void set(hookset& hooks, eng::Node* node, eng::TouchHandler fn);
    void attach();
    void detach();
    bool attached() const;

private:
    struct state;
    std::shared_ptr<state> s_;
};

// A frame listener that is registered at most once at a time.
class frameslot {
public:
    frameslot() = default;
    frameslot(const frameslot&) = delete;
    frameslot& operator=(const frameslot&) = delete;

    void add(hookset& hooks, std::function<void()> fn);
    void remove();
    bool added() const;

private:
    struct state;
    std::shared_ptr<state> s_;
};

// A one-shot timer; starting it again while it is pending replaces it.
class timerslot {
public:
    timerslot() = default;
    timerslot(const timerslot&) = delete;
    timerslot& operator=(const timerslot&) = delete;

    void start(hookset& hooks, double ms, std::function<void()> fn);
    void cancel();
    bool pending() const;

private:
    struct state;
    std::shared_ptr<state> s_;
};

}  // namespace scenes
