// The virtual clock, one-shot timers, frame listeners and posted callbacks.
#include "support/engine_fixture.hpp"

#include <thread>
#include <vector>

namespace {

using enginetest::EngineTest;

TEST_F(EngineTest, FramesFallAtExactMultiplesOfTheFrameTime) {
    EXPECT_EQ(engine().now(), 0.0);
    engine().advance(1000);
    EXPECT_EQ(engine().frameCount(), 30u);
    EXPECT_EQ(engine().now(), 1000.0);
    engine().step();
    EXPECT_EQ(engine().now(), 31 * 1000.0 / 30);
}

// Each timer fires at the first tick at or after its due time, and not before.
TEST_F(EngineTest, TimersFireAtTheFirstTickAtOrAfterTheirTime) {
    struct Case {
        double startAt, delay, firesAt;
    } cases[] = {
        {0, 0, 1000.0 / 30},       // a zero delay waits for the next tick
        {0, 500, 500},             // exactly on frame 15
        {0, 510, 16000.0 / 30},    // between frames: the next one
        {100, 100, 200},           // started on frame 3, due on frame 6
        {1000.0 / 30, 2200, 2200 + 1000.0 / 30},
    };
    for (const Case& c : cases) {
        enginetest::HeadlessEngine host;
        eng::Engine& e = host.engine();
        e.advance(c.startAt);
        double firedAt = -1;
        e.after(c.delay, [&] { firedAt = e.now(); });
        e.advance(c.firesAt - e.now() + 1000);
        EXPECT_NEAR(firedAt, c.firesAt, 1e-9) << "start " << c.startAt << " delay " << c.delay;
    }
}

TEST_F(EngineTest, TimersDueOnTheSameTickRunEarliestFirstThenInOrderStarted) {
    std::vector<int> order;
    engine().after(300, [&] { order.push_back(3); });
    engine().after(290, [&] { order.push_back(1); });  // due earlier, same tick
    engine().after(300, [&] { order.push_back(4); });
    engine().after(295, [&] { order.push_back(2); });
    engine().advance(300);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(EngineTest, CancelledTimersNeverRunAndCancellingTwiceOrUnknownIsHarmless) {
    int fired = 0;
    eng::TimerId a = engine().after(100, [&] { ++fired; });
    eng::TimerId b = 0;
    // A timer due on the same tick cancels another one that is also due.
    engine().after(50, [&] { engine().cancelTimer(b); });
    b = engine().after(60, [&] { fired += 100; });
    engine().cancelTimer(a);
    engine().cancelTimer(a);
    engine().cancelTimer(987654);
    engine().cancelTimer(0);
    engine().advance(200);
    EXPECT_EQ(fired, 0);
    eng::TimerId c = engine().after(10, [&] { ++fired; });
    engine().advance(100);
    engine().cancelTimer(c);  // already fired
    EXPECT_EQ(fired, 1);
}

TEST_F(EngineTest, TimerStartedFromATimerWaitsForItsOwnTime) {
    std::vector<double> at;
    engine().after(100, [&] {
        at.push_back(engine().now());
        engine().after(0, [&] { at.push_back(engine().now()); });
    });
    engine().advance(300);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[1] - at[0], 1000.0 / 30, 1e-9);
}

TEST_F(EngineTest, FrameListenersRunInRegistrationOrderOncePerTick) {
    std::vector<int> order;
    engine().addFrameListener([&] { order.push_back(1); });
    engine().addFrameListener([&] { order.push_back(2); });
    engine().addFrameListener([&] { order.push_back(3); });
    engine().step();
    engine().step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

// Removal takes effect at once, from the listener itself or from an earlier one;
// a listener added during a tick first runs on the next one.
TEST_F(EngineTest, FrameListenersAddedOrRemovedDuringATick) {
    std::vector<std::string> ran;
    eng::ListenerId self = 0, victim = 0;
    engine().addFrameListener([&] {
        ran.push_back("remover");
        engine().removeFrameListener(victim);
        engine().addFrameListener([&] { ran.push_back("late"); });
    });
    self = engine().addFrameListener([&] {
        ran.push_back("self");
        engine().removeFrameListener(self);
        ran.push_back("self still running");
    });
    victim = engine().addFrameListener([&] { ran.push_back("victim"); });
    engine().step();
    EXPECT_EQ(ran, (std::vector<std::string>{"remover", "self", "self still running"}));
    ran.clear();
    engine().step();
    EXPECT_EQ(ran, (std::vector<std::string>{"remover", "late"}));
}

TEST_F(EngineTest, PostedCallbacksRunAtTheNextTickEvenFromOtherThreads) {
    int ran = 0;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) engine().post([&] { ++ran; });
    });
    worker.join();
    EXPECT_EQ(ran, 0);
    engine().step();
    EXPECT_EQ(ran, 100);
}

// Everything registered in a scope goes when the scope is dropped; what is
// registered in a dropped scope never runs.
TEST_F(EngineTest, DroppingAScopeCancelsEverythingRegisteredInIt) {
    eng::Engine& e = engine();
    eng::ScopeId scope = e.newScope();
    int scoped = 0, app = 0;
    eng::Rect* r = host.rect(nullptr, 0, 0, 10, 10);
    e.inScope(scope, [&] {
        e.after(100, [&] { ++scoped; });
        e.addFrameListener([&] { ++scoped; });
        e.addKeyListener([&](const eng::KeyEvent&) { ++scoped; return false; });
        e.post([&] { ++scoped; });
        eng::Tween t;
        t.x = 100;
        t.time = 100;
        t.onComplete = [&] { ++scoped; };
        e.animate(r, t);
    });
    e.after(100, [&] { ++app; });
    e.dropScope(scope);
    e.inScope(scope, [&] { e.after(10, [&] { ++scoped; }); });
    e.advance(500);
    e.key("back", eng::KeyPhase::Down);
    EXPECT_EQ(scoped, 0);
    EXPECT_EQ(app, 1);
    EXPECT_FALSE(e.isAnimating(r));
}

TEST_F(EngineTest, CallbacksRunWithTheirOwnScopeCurrent) {
    eng::Engine& e = engine();
    eng::ScopeId scope = e.newScope();
    std::vector<eng::ScopeId> seen;
    e.inScope(scope, [&] {
        e.after(10, [&] { seen.push_back(e.currentScope()); });
        e.addFrameListener([&] { seen.push_back(e.currentScope()); });
    });
    e.after(10, [&] { seen.push_back(e.currentScope()); });
    e.step();
    EXPECT_EQ(seen, (std::vector<eng::ScopeId>{scope, eng::kAppScope, scope}));
    EXPECT_EQ(e.currentScope(), eng::kAppScope);
}

}  // namespace
