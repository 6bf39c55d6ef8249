// The scene manager: building, the crossfade, what it swallows and drops, what it
// discards at the end, and changes asked for from handlers and listeners.
#include "support/engine_fixture.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

// A scene whose construction and destruction are counted, and whose create()
// runs what the test gives it.
struct Counts {
    int built = 0, destroyed = 0;
};

class TestScene : public eng::Scene {
public:
    TestScene(eng::Engine& e, std::string name, Counts& counts, std::function<void(eng::Group*)> build)
        : e_(e), name_(std::move(name)), counts_(counts), build_(std::move(build)) {}
    ~TestScene() override { ++counts_.destroyed; }
    eng::Group* create() override {
        ++counts_.built;
        eng::Group* g = e_.newGroup();
        g->name = name_ + "group";
        if (build_) build_(g);
        return g;
    }

private:
    eng::Engine& e_;
    std::string name_;
    Counts& counts_;
    std::function<void(eng::Group*)> build_;
};

class SceneTest : public ::testing::Test {
protected:
    // Before the engine, so that they outlive the scenes it destroys.
    std::map<std::string, Counts> counts;
    std::map<std::string, std::function<void(eng::Group*)>> builders;
    enginetest::HeadlessEngine host;
    eng::Engine& engine() { return host.engine(); }
    eng::SceneManager& scenes() { return engine().scenes(); }

    void SetUp() override {
        for (std::string name : {"title", "puzzle1", "credits2"}) {
            scenes().registerScene(name, [this, name] {
                return std::make_unique<TestScene>(engine(), name, counts[name], builders[name]);
            });
        }
    }
    eng::Group* group(const std::string& scene) {
        return static_cast<eng::Group*>(host.find(scene + "group"));
    }
};

TEST_F(SceneTest, CrossfadeRaisesTheNewGroupAndDiscardsTheOldAtTheEnd) {
    ASSERT_TRUE(scenes().gotoScene("title"));
    engine().advance(1000);
    ASSERT_FALSE(scenes().isChanging());
    eng::Group* title = group("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->alpha, 1);
    EXPECT_EQ(title->parent(), scenes().view());

    ASSERT_TRUE(scenes().gotoScene("puzzle1"));
    EXPECT_EQ(counts["puzzle1"].built, 1);  // built at once
    eng::Group* puzzle = group("puzzle1");
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->alpha, 0);
    engine().advance(500);
    EXPECT_NEAR(puzzle->alpha, 0.5, 1e-6);
    EXPECT_NEAR(title->alpha, 0.5, 1e-6);
    EXPECT_EQ(counts["title"].destroyed, 0);
    engine().advance(500);
    EXPECT_FALSE(scenes().isChanging());
    EXPECT_EQ(puzzle->alpha, 1);
    EXPECT_EQ(group("title"), nullptr);
    EXPECT_EQ(counts["title"].destroyed, 1);
    EXPECT_EQ(scenes().currentName(), "puzzle1");
}

TEST_F(SceneTest, RequestsDuringAChangeAreDroppedAndTouchesSwallowed) {
    int touched = 0;
    builders["puzzle1"] = [&](eng::Group* g) {
        host.rect(g, 0, 0, 480, 320)->addTouch([&](eng::TouchEvent&) { ++touched; return true; });
    };
    scenes().gotoScene("title");
    engine().advance(1000);
    ASSERT_TRUE(scenes().gotoScene("puzzle1"));
    engine().advance(100);
    EXPECT_FALSE(scenes().gotoScene("credits2"));
    EXPECT_FALSE(scenes().gotoScene("title"));
    host.tap(100, 100);
    engine().advance(850);
    host.tap(100, 100);
    EXPECT_EQ(touched, 0);
    engine().advance(100);
    EXPECT_EQ(counts["credits2"].built, 0);
    EXPECT_EQ(counts["title"].built, 1);
    host.tap(100, 100);
    EXPECT_EQ(touched, 2);
}

// The old scene's scope goes at the end of the crossfade, not before: its
// listeners and timers run during the fade and never after.
TEST_F(SceneTest, EverythingScopedToTheOldSceneEndsWithTheCrossfade) {
    int ticks = 0, late = 0, afterEnd = 0;
    builders["title"] = [&](eng::Group* g) {
        engine().addFrameListener([&] { ++ticks; });
        engine().after(1500, [&] { ++late; });
        engine().after(5000, [&] { ++afterEnd; });
        eng::Rect* r = host.rect(g, 0, 0, 10, 10);
        eng::Tween t;
        t.x = 100;
        t.time = 100000;
        engine().animate(r, t);
    };
    scenes().gotoScene("title");
    engine().advance(1000);
    scenes().gotoScene("puzzle1");
    int before = ticks;
    engine().advance(1000);
    EXPECT_EQ(ticks - before, 30);
    EXPECT_EQ(late, 1);
    engine().advance(5000);
    EXPECT_EQ(ticks - before, 30);
    EXPECT_EQ(afterEnd, 0);
}

TEST_F(SceneTest, LoadedFromTheStartOfTheChangeIntoItToTheEndOfTheChangeOutOfIt) {
    EXPECT_FALSE(scenes().isLoaded("title"));
    bool loadedWhileBuilding = false;
    builders["title"] = [&](eng::Group*) { loadedWhileBuilding = scenes().isLoaded("title"); };
    scenes().gotoScene("title");
    EXPECT_TRUE(loadedWhileBuilding);
    EXPECT_TRUE(scenes().isLoaded("title"));
    engine().advance(1000);
    scenes().gotoScene("puzzle1");
    engine().advance(900);
    EXPECT_TRUE(scenes().isLoaded("title"));
    EXPECT_TRUE(scenes().isLoaded("puzzle1"));
    engine().advance(100);
    EXPECT_FALSE(scenes().isLoaded("title"));
    EXPECT_TRUE(scenes().isLoaded("puzzle1"));
}

// Objects left directly on the stage go with the old scene; those the new
// scene's create() leaves there go with the new one. Start-up keeps the root view
// inside its own splash group on the stage; that group stays where it is.
TEST_F(SceneTest, ObjectsLeftOnTheStageGoWithTheirScene) {
    eng::Group* splash = engine().newGroup();
    splash->name = "splash";
    splash->insert(scenes().view());
    builders["title"] = [&](eng::Group*) { host.rect(nullptr, 0, 0, 5, 5, "titleloose"); };
    scenes().gotoScene("title");
    EXPECT_EQ(host.find("titleloose")->parent(), group("title"));
    engine().advance(1000);
    host.rect(nullptr, 0, 0, 5, 5, "leftover");
    scenes().gotoScene("puzzle1");
    EXPECT_EQ(host.find("leftover")->parent(), group("title"));
    engine().advance(1000);
    EXPECT_EQ(host.find("leftover"), nullptr);
    EXPECT_EQ(host.find("titleloose"), nullptr);
    EXPECT_EQ(host.find("splash"), splash);
    EXPECT_EQ(group("puzzle1")->parent(), scenes().view());
}

TEST_F(SceneTest, CancelAllNeverStopsTheCrossfade) {
    builders["puzzle1"] = [&](eng::Group*) { engine().cancelAllAnimations(); };
    scenes().gotoScene("title");
    engine().advance(1000);
    scenes().gotoScene("puzzle1");
    engine().inScope(eng::kAppScope, [&] { engine().cancelAllAnimations(); });
    engine().advance(1000);
    EXPECT_FALSE(scenes().isChanging());
    EXPECT_EQ(group("puzzle1")->alpha, 1);
}

// Asked for from inside a touch handler or a frame listener, the new scene is
// built once that handler or listener has returned, and the rest of the
// handler still runs against the old scene's objects.
TEST_F(SceneTest, ChangeAskedFromAHandlerOrAListenerIsBuiltAfterItReturns) {
    for (bool fromListener : {false, true}) {
        enginetest::HeadlessEngine h;
        eng::Engine& e = h.engine();
        Counts title, puzzle;
        bool go = false;  // the listener leaves on the first tick after it is set
        e.scenes().registerScene("title", [&] {
            return std::make_unique<TestScene>(e, "title", title, [&](eng::Group* g) {
                eng::Rect* button = h.rect(g, 0, 0, 100, 100);
                auto leave = [&, button] {
                    EXPECT_TRUE(e.scenes().gotoScene("puzzle1"));
                    EXPECT_EQ(puzzle.built, 0);
                    button->alpha = 0.5f;  // still there
                };
                if (fromListener) {
                    auto id = std::make_shared<eng::ListenerId>();
                    *id = e.addFrameListener([&e, &go, id, leave] {
                        if (!go) return;
                        e.removeFrameListener(*id);
                        leave();
                    });
                } else {
                    button->addTouch([leave](eng::TouchEvent&) { leave(); return true; });
                }
            });
        });
        e.scenes().registerScene("puzzle1", [&] { return std::make_unique<TestScene>(e, "puzzle1", puzzle, nullptr); });
        e.scenes().gotoScene("title");
        e.advance(1000);
        go = true;
        if (!fromListener) h.tap(50, 50);
        else e.step();
        EXPECT_EQ(puzzle.built, 1);
        EXPECT_TRUE(e.scenes().isChanging());
        e.advance(1000);
        EXPECT_EQ(title.destroyed, 1);
        EXPECT_EQ(e.scenes().currentName(), "puzzle1");
    }
}

// A scene that removes its own group (in a teardown, or even while it fades
// in) must not leave the manager holding a freed group.
TEST_F(SceneTest, SceneThatDestroysItsOwnGroupIsStillChangedCleanly) {
    scenes().gotoScene("title");
    engine().advance(500);
    group("title")->removeSelf();  // during its own crossfade
    engine().advance(500);
    EXPECT_FALSE(scenes().isChanging());
    ASSERT_TRUE(scenes().gotoScene("puzzle1"));
    engine().advance(1000);
    EXPECT_EQ(counts["title"].destroyed, 1);
    EXPECT_EQ(group("puzzle1")->alpha, 1);
}

TEST_F(SceneTest, UnknownSceneIsRefusedAndChangesNothing) {
    scenes().gotoScene("title");
    engine().advance(1000);
    EXPECT_FALSE(scenes().gotoScene("puzzle99"));
    EXPECT_FALSE(scenes().isChanging());
    EXPECT_EQ(scenes().currentName(), "title");
}

}  // namespace
