// Value animations: timing, easing, two-phase completion, later-prevails, cancel.
#include "support/engine_fixture.hpp"

#include <cmath>
#include <functional>

namespace {

using enginetest::EngineTest;

TEST(Ease, EveryCurveRunsFromZeroToOne) {
    using eng::Ease;
    for (Ease e : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad,
                   Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InExpo, Ease::OutExpo,
                   Ease::InOutExpo, Ease::OutBack, Ease::InBack}) {
        EXPECT_NEAR(eng::ease(e, 0), 0, 1e-6) << static_cast<int>(e);
        EXPECT_NEAR(eng::ease(e, 1), 1, 1e-6) << static_cast<int>(e);
    }
    EXPECT_NEAR(eng::ease(Ease::InOutSine, 0.5f), 0.5f, 1e-6);
    EXPECT_NEAR(eng::ease(Ease::InOutSine, 0.25f), (1 - std::cos(3.14159265f / 4)) / 2, 1e-6);
    EXPECT_LT(eng::ease(Ease::InBack, 0.2f), 0);  // overshoots backwards
}

TEST_F(EngineTest, AnimationMovesLinearlyByDefaultAndEndsOnItsTarget) {
    eng::Rect* r = host.rect(nullptr, 0, 0, 10, 10);
    eng::Tween t;
    t.x = 300;
    t.alpha = 0;
    t.time = 1000;
    bool done = false;
    t.onComplete = [&] { done = true; };
    engine().animate(r, t);
    engine().advance(500);
    EXPECT_NEAR(r->x, 150, 1e-3);
    EXPECT_NEAR(r->alpha, 0.5, 1e-6);
    EXPECT_FALSE(done);
    engine().advance(500);
    EXPECT_EQ(r->x, 300);
    EXPECT_EQ(r->alpha, 0);
    EXPECT_TRUE(done);
    EXPECT_FALSE(engine().isAnimating(r));
}

TEST_F(EngineTest, DeltaAnimationAddsToTheValuesAtItsStartAfterTheDelay) {
    eng::Rect* r = host.rect(nullptr, 0, 0, 10, 10);
    r->x = 50;
    eng::Tween t;
    t.x = 20;
    t.rotation = -90;
    t.delta = true;
    t.delay = 200;
    t.time = 300;
    engine().animate(r, t);
    engine().advance(100);
    r->x = 80;  // moved before the animation starts: it starts from here
    engine().advance(100);
    EXPECT_EQ(r->x, 80);
    engine().advance(400);
    EXPECT_EQ(r->x, 100);
    EXPECT_EQ(r->rotation, -90);
}

// The scenery's bob: a rig of parts, each with its own animation per half, the
// next half chained from the first part's completion, each part's new target
// reckoned from where it stands. Every part must end each half on its exact
// target before any callback reads it, or the rig creeps half by half.
TEST_F(EngineTest, TenChainedInOutSineHalvesReturnEveryPartExactlyToItsStart) {
    for (bool delta : {false, true}) {
        enginetest::HeadlessEngine h;
        eng::Engine& e = h.engine();
        std::vector<eng::Rect*> parts;
        for (int i = 0; i < 3; ++i) {
            parts.push_back(h.rect(nullptr, 0, 0, 10, 10));
            parts.back()->y = 193.37f + 17.1f * i;
        }
        std::vector<float> start;
        for (auto* p : parts) start.push_back(p->y);
        int halves = 0;
        std::function<void(float)> half = [&](float dy) {
            ++halves;
            for (size_t i = 0; i < parts.size(); ++i) {
                eng::Tween t;
                t.y = delta ? dy : parts[i]->y + dy;
                t.delta = delta;
                t.time = 2200;
                t.easing = eng::Ease::InOutSine;
                if (i == 0 && halves < 10) t.onComplete = [&half, dy] { half(-dy); };
                e.animate(parts[i], t);
            }
        };
        half(6.3f);
        e.advance(2200 * 10 + 100);
        EXPECT_EQ(halves, 10);
        for (size_t i = 0; i < parts.size(); ++i)
            EXPECT_EQ(parts[i]->y, start[i]) << "part " << i << (delta ? " (delta)" : " (absolute)");
    }
}

TEST_F(EngineTest, HalfEndsOnTheTickOfItsTimeAndTheNextStartsThere) {
    eng::Rect* r = host.rect(nullptr, 0, 0, 10, 10);
    std::vector<double> ends;
    std::function<void(float)> half = [&](float to) {
        eng::Tween t;
        t.y = to;
        t.time = 2200;
        t.easing = eng::Ease::InOutSine;
        t.onComplete = [&, to] {
            ends.push_back(engine().now());
            if (ends.size() < 3) half(to == 0 ? 10 : 0);
        };
        engine().animate(r, t);
    };
    half(10);
    engine().advance(3 * 2200 + 500);
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_NEAR(ends[0], 2200, 1e-9);
    EXPECT_NEAR(ends[1], 4400, 1e-9);
    EXPECT_NEAR(ends[2], 6600, 1e-9);
}

TEST_F(EngineTest, LaterAnimationOfAPropertyPrevailsAndTheOlderKeepsTheRest) {
    eng::Rect* r = host.rect(nullptr, 0, 0, 10, 10);
    eng::Tween older;
    older.x = 100;
    older.y = 100;
    older.time = 1000;
    int olderDone = 0;
    older.onComplete = [&] { ++olderDone; };
    engine().animate(r, older);
    engine().advance(200);
    eng::Tween newer;
    newer.x = -50;
    newer.time = 400;
    engine().animate(r, newer);
    engine().advance(400);
    EXPECT_EQ(r->x, -50);
    engine().advance(400);
    EXPECT_EQ(r->x, -50);  // the older animation no longer drives x
    EXPECT_EQ(r->y, 100);  // but still drove y to its end
    EXPECT_EQ(olderDone, 1);
}

TEST_F(EngineTest, DelayedAnimationTakesOverOnlyWhenItStarts) {
    eng::Rect* r = host.rect(nullptr, 0, 0, 10, 10);
    r->alpha = 0;
    eng::Tween fadeIn;
    fadeIn.alpha = 1;
    fadeIn.time = 1000;
    engine().animate(r, fadeIn);
    eng::Tween later;  // set up now, starts when the fade-in is over
    later.alpha = 0.25f;
    later.delay = 1500;
    later.time = 0;
    engine().animate(r, later);
    engine().advance(1000);
    EXPECT_EQ(r->alpha, 1);
    engine().advance(600);
    EXPECT_EQ(r->alpha, 0.25f);
}

TEST_F(EngineTest, CancelledAnimationStopsWhereItIsAndRunsNoCallback) {
    eng::Rect* a = host.rect(nullptr, 0, 0, 10, 10);
    eng::Rect* b = host.rect(nullptr, 0, 0, 10, 10);
    int callbacks = 0;
    eng::AnimId idB = 0;
    eng::Tween ta;
    ta.x = 10;
    ta.time = 300;
    // Finishing on the same tick as b, a's callback cancels b: b has written its
    // final value already, but its callback does not run.
    ta.onComplete = [&] {
        ++callbacks;
        engine().cancelAnimation(idB);
    };
    engine().animate(a, ta);
    eng::Tween tb = ta;
    tb.onComplete = [&] { callbacks += 100; };
    idB = engine().animate(b, tb);
    eng::Tween tc;
    tc.y = 90;
    tc.time = 900;
    tc.onComplete = [&] { callbacks += 1000; };
    eng::AnimId idC = engine().animate(a, tc);
    engine().advance(300);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(b->x, 10);
    float y = a->y;
    engine().cancelAnimation(idC);
    engine().cancelAnimation(idC);
    engine().advance(1000);
    EXPECT_EQ(a->y, y);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(EngineTest, CancelAllTouchesOnlyTheCurrentScope) {
    eng::Engine& e = engine();
    eng::Rect* r = host.rect(nullptr, 0, 0, 10, 10);
    eng::ScopeId scene = e.newScope();
    eng::Tween tx;
    tx.x = 100;
    tx.time = 1000;
    eng::Tween ty;
    ty.y = 100;
    ty.time = 1000;
    e.inScope(scene, [&] { e.animate(r, tx); });
    e.animate(r, ty);
    e.advance(500);
    e.inScope(scene, [&] { e.cancelAllAnimations(); });
    e.advance(500);
    EXPECT_NEAR(r->x, 50, 1e-3);
    EXPECT_EQ(r->y, 100);
}

TEST_F(EngineTest, DestroyingANodeEndsItsAnimationsWithoutCallbacks) {
    eng::Rect* r = host.rect(nullptr, 0, 0, 10, 10);
    bool called = false;
    eng::Tween t;
    t.x = 100;
    t.time = 500;
    t.onComplete = [&] { called = true; };
    engine().animate(r, t);
    engine().advance(100);
    r->removeSelf();
    EXPECT_FALSE(engine().isAnimating(r));
    engine().advance(1000);
    EXPECT_FALSE(called);
}

// A completion callback that destroys an object whose animation also finished
// on that tick: the other callback must not run on a freed object.
TEST_F(EngineTest, CallbackDestroyingAnotherFinishedAnimationsTarget) {
    eng::Rect* a = host.rect(nullptr, 0, 0, 10, 10);
    eng::Rect* b = host.rect(nullptr, 0, 0, 10, 10);
    int called = 0;
    eng::Tween t;
    t.x = 5;
    t.time = 100;
    t.onComplete = [&] {
        ++called;
        b->removeSelf();
    };
    engine().animate(a, t);
    t.onComplete = [&] { called += 10; };
    engine().animate(b, t);
    engine().advance(200);
    EXPECT_EQ(called, 1);
}

}  // namespace
