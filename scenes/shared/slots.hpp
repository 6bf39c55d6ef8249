#pragma once
// Handlers a scene takes off and puts back while it runs. What a scene leaves
// registered at its end needs no list: the scene's scope drops its frame
// listeners, and a touch handler goes with its object.
#include <eng/display.hpp>
#include <eng/engine.hpp>
#include <eng/types.hpp>

#include <functional>

namespace scenes {

// A touch handler that can be taken off its object and put back; putting it
// back while it is on does nothing.
class touchslot {
public:
    touchslot() = default;
    touchslot(const touchslot&) = delete;
    touchslot& operator=(const touchslot&) = delete;

    void set(eng::Node* node, eng::TouchHandler fn) {
        detach();
        node_ = node;
        fn_ = std::move(fn);
    }
    void attach();
    void detach();
    bool attached() const { return id_ != 0; }

private:
    eng::Node* node_ = nullptr;
    eng::TouchHandler fn_;
    eng::HandlerId id_ = 0;
};

// A frame listener that is registered at most once at a time.
class frameslot {
public:
    frameslot() = default;
    frameslot(const frameslot&) = delete;
    frameslot& operator=(const frameslot&) = delete;

    void add(eng::Engine& engine, std::function<void()> fn);
    void remove(eng::Engine& engine);
    bool added() const { return id_ != 0; }

private:
    eng::ListenerId id_ = 0;
};

}  // namespace scenes
