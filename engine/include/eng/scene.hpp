#pragma once
// Scenes by name. A scene object is the "module": it exists from the request that
// loads it until the end of the crossfade that leaves it; create() is its
// constructor step that builds the whole scene and returns its group.
#include <eng/types.hpp>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace eng {

class Engine;
class Group;

class Scene {
public:
    virtual ~Scene() = default;
    virtual Group* create() = 0;
};

class SceneManager {
public:
    using Factory = std::function<std::unique_ptr<Scene>()>;
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void registerScene(const std::string& name, Factory factory);
    bool hasScene(const std::string& name) const;
    // Requests a change. While a change runs, further requests are dropped
    // (returns false). The new scene is built when the current event or callback
    // has returned; the crossfade takes timeMs.
    bool gotoScene(const std::string& name, const std::string& effect = "crossfade", double timeMs = 1000);
    // Whether the named scene's module is loaded: from the start of the change into
    // it to the end of the change out of it.
    bool isLoaded(const std::string& name) const;
    bool isChanging() const;
    const std::string& currentName() const;
    Scene* current() const;
    // The root view every scene group lives in.
    Group* view() const { return view_; }

    // Internal: called by the engine.
    void applyPending();
    void update();

private:
    void finishChange();
    struct Active {
        std::string name;
        std::unique_ptr<Scene> scene;
        Group* group = nullptr;
        std::weak_ptr<const int> groupAlive;  // a scene may have destroyed its own group
        ScopeId scope = 0;
        Group* liveGroup() const { return groupAlive.expired() ? nullptr : group; }
    };
    Group* liveView();
    Engine& engine_;
    Group* view_ = nullptr;
    std::weak_ptr<const int> viewAlive_;
    std::map<std::string, Factory> factories_;
    Active current_, leaving_;
    std::string pendingName_;
    double pendingTime_ = 1000;
    bool pending_ = false;
    bool changing_ = false;
    double fadeStart_ = 0, fadeTime_ = 1000;
    std::string empty_;
};

}  // namespace eng
