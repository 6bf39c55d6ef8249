#pragma once
// The engine's clock-driven machinery: timers, frame and key listeners, value
// animations, posted callbacks, scopes and the touch state. Owned by Engine::Impl.
#include <eng/anim.hpp>
#include <eng/input.hpp>
#include <eng/types.hpp>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace eng {
class Engine;
class Node;
}

namespace eng::runtime {

// Time comparisons tolerate rounding of the frame times (n * 1000 / fps).
constexpr double kTimeEpsilon = 1e-6;

struct Timer {
    double due = 0;
    ScopeId scope = kAppScope;
    std::function<void()> fn;
};

template <class Fn>
struct Listener {
    ScopeId scope = kAppScope;
    std::shared_ptr<Fn> fn;  // shared so removal while it runs is safe
};

// The properties a tween can drive, in a fixed order.
enum Prop { PropX, PropY, PropRotation, PropAlpha, PropXScale, PropYScale, PropCount };

struct Animation {
    ScopeId scope = kAppScope;
    Node* target = nullptr;
    double start = 0;  // when it begins (after the delay), ms
    double time = 0;
    Ease easing = Ease::Linear;
    bool started = false;
    bool finished = false;  // final values written; completion pending
    bool active[PropCount] = {};
    float to[PropCount] = {};    // absolute targets, or offsets until started when delta
    float from[PropCount] = {};
    bool delta = false;
    std::function<void()> onComplete;
};

float* propRef(Node& node, int prop);

struct Posted {
    ScopeId scope;
    std::function<void()> fn;
};

struct Runtime {
    std::uint64_t nextId = 1;
    ScopeId nextScope = 1;
    std::set<ScopeId> liveScopes{kAppScope};
    int callbackDepth = 0;  // > 0 while an event or callback runs

    // Ordered by id, which is registration order.
    std::map<TimerId, Timer> timers;
    std::map<ListenerId, Listener<std::function<void()>>> frameListeners;
    std::map<ListenerId, Listener<KeyHandler>> keyListeners;
    std::map<AnimId, Animation> animations;

    std::mutex postMutex;
    std::vector<Posted> posted;

    // Touch state: one touch at a time.
    bool touchDown = false;
    Point touchStart;
    Point touchLast;
    int touchDispatch = 0;        // > 0 while a touch event is being handed out
    bool cancelPending = false;   // the touch was taken while it was being handed out
    std::weak_ptr<const int> cancelledFocusAlive;  // ... and the object that lost it
    Node* cancelledFocus = nullptr;
    std::int64_t finger = -1;  // window host: the SDL finger that owns the touch
    std::thread::id mainThread = std::this_thread::get_id();

    bool isLive(ScopeId s) const { return liveScopes.count(s) != 0; }
    std::uint64_t newId() { return nextId++; }
};

// The phases of one tick, in the order Engine::step runs them.
void drainPosted(Engine& engine);
void fireTimers(Engine& engine);
void runFrameListeners(Engine& engine);
void updateAnimations(Engine& engine);
// Window host: SDL events to touches, keys, resizes and quit.
void pumpEvents(Engine& engine);

// Runs fn as one event or callback with `scope` current. When it is the outermost
// one, a scene change it asked for is carried out right after it returns.
void runCallback(Engine& engine, ScopeId scope, const std::function<void()>& fn);

}  // namespace eng::runtime
