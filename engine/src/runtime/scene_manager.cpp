// Scenes by name, changed with a crossfade of their groups inside the root view.
#include "../engine_impl.hpp"

#include <eng/events.hpp>

#include <algorithm>
#include <set>

namespace eng {

namespace {

// Whether `node` is `ancestor` or lies inside it.
bool within(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->parent())
        if (n == ancestor) return true;
    return false;
}

// Objects directly on the stage that are not (and do not hold) the root view.
std::vector<Node*> looseOnStage(Engine& engine, Group* view) {
    std::vector<Node*> out;
    Group* stage = engine.stage();
    for (size_t i = 0; i < stage->numChildren(); ++i) {
        Node* n = stage->child(i);
        if (!within(view, n)) out.push_back(n);
    }
    return out;
}

}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine) { liveView(); }

Group* SceneManager::liveView() {
    if (view_ && !viewAlive_.expired()) return view_;
    if (view_) engine_.warn("the scene manager's root view was destroyed; making a new one");
    view_ = engine_.newGroup(engine_.stage());
    view_->name = "view";
    viewAlive_ = view_->lifeToken();
    return view_;
}

SceneManager::~SceneManager() {
    // The groups belong to the stage tree; only the scene objects go here.
    leaving_.scene.reset();
    current_.scene.reset();
}

void SceneManager::registerScene(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }

bool SceneManager::hasScene(const std::string& name) const { return factories_.count(name) != 0; }

bool SceneManager::gotoScene(const std::string& name, const std::string& effect, double timeMs) {
    const double fade = effect == "crossfade" ? std::max(0.0, timeMs) : 0;
    const bool idle = !pending_ && !changing_;  // one change at a time
    const bool taken = idle && hasScene(name);
    engine_.notify({EventKind::SceneRequested, name, 0, 0, 0, fade, taken});
    if (!taken) {
        if (idle) engine_.warn("no scene named \"" + name + "\"");
        return false;
    }
    pending_ = true;
    pendingName_ = name;
    pendingTime_ = fade;
    // Asked outside any event or callback: change at once.
    if (engine_.impl().rt.callbackDepth == 0) applyPending();
    return true;
}

bool SceneManager::isLoaded(const std::string& name) const {
    if (name.empty()) return false;
    return current_.name == name || (changing_ && leaving_.name == name);
}

bool SceneManager::isChanging() const { return pending_ || changing_; }

const std::string& SceneManager::currentName() const { return current_.name; }

Scene* SceneManager::current() const { return current_.scene.get(); }

void SceneManager::applyPending() {
    if (!pending_ || changing_) return;
    pending_ = false;
    changing_ = true;
    auto& rt = engine_.impl().rt;
    ++rt.callbackDepth;  // requests made while building are dropped, not nested
    // A touch still down belongs to the scene that is left: it is cancelled there.
    engine_.cancelTouch();

    Group* view = liveView();
    // What was left directly on the stage goes with the old scene.
    if (Group* old = current_.liveGroup())
        for (Node* n : looseOnStage(engine_, view)) old->insert(n);
    std::vector<Node*> before = looseOnStage(engine_, view);
    std::set<Node*> already(before.begin(), before.end());

    leaving_ = std::move(current_);
    current_ = Active{};
    current_.name = pendingName_;
    current_.scope = engine_.newScope();
    Factory& factory = factories_.at(pendingName_);
    Group* group = nullptr;
    engine_.inScope(current_.scope, [&] {
        current_.scene = factory();
        if (current_.scene) group = current_.scene->create();
    });
    view = liveView();  // create() may have done anything
    if (!group) {
        engine_.warn("scene \"" + current_.name + "\" built no group");
        group = engine_.newGroup(view);
    }
    if (group->name.empty()) group->name = current_.name;
    view->insert(group);
    current_.group = group;
    current_.groupAlive = group->lifeToken();
    // And what the new scene left on the stage goes with it.
    for (Node* n : looseOnStage(engine_, view))
        if (!already.count(n)) group->insert(n);

    fadeStart_ = engine_.now();
    fadeTime_ = pendingTime_;
    group->alpha = fadeTime_ > 0 ? 0.0f : 1.0f;
    --rt.callbackDepth;
    if (fadeTime_ <= 0) finishChange();
}

void SceneManager::update() {
    if (!changing_) return;
    const double elapsed = engine_.now() - fadeStart_;
    if (elapsed >= fadeTime_ - runtime::kTimeEpsilon) {
        finishChange();
        return;
    }
    const float k = static_cast<float>(elapsed / fadeTime_);
    if (Group* g = leaving_.liveGroup()) g->alpha = 1 - k;
    if (Group* g = current_.liveGroup()) g->alpha = k;
}

void SceneManager::finishChange() {
    if (Group* g = current_.liveGroup()) g->alpha = 1;
    Active old = std::move(leaving_);
    leaving_ = Active{};
    changing_ = false;
    if (Group* g = old.liveGroup()) g->removeSelf();
    if (old.scope != kAppScope) engine_.dropScope(old.scope);
    old.scene.reset();
    // The old scene's art is gone with it: its memory goes back to the system now.
    engine_.assets().trimMemory();
}

}  // namespace eng
