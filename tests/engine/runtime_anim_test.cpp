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

// ---- the rules the live scenes rely on, one row each ----

struct AnimRule {
    const char* name;
    const char* rule;
    std::function<void(enginetest::HeadlessEngine&)> check;
};

void PrintTo(const AnimRule& r, std::ostream* os) { *os << r.rule; }

class AnimationRules : public ::testing::TestWithParam<AnimRule> {};

TEST_P(AnimationRules, Hold) {
    enginetest::HeadlessEngine h;
    SCOPED_TRACE(GetParam().rule);
    GetParam().check(h);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, AnimationRules,
    ::testing::Values(
        // A rise that starts in the same instant as a rocking move of the same
        // y, both due to end together: the rise shows throughout and stands at
        // the end; the rocking move is replaced and its completion never runs.
        AnimRule{"LaterReplacesEarlier", "a later animation of a property replaces the earlier, which calls nothing",
                 [](enginetest::HeadlessEngine& h) {
                     eng::Engine& e = h.engine();
                     eng::Rect* r = h.rect(nullptr, 0, 0, 10, 10);
                     r->y = 366;
                     int rockDone = 0, riseDone = 0;
                     eng::Tween rock;
                     rock.y = 364;
                     rock.time = 2200;
                     rock.easing = eng::Ease::InOutSine;
                     rock.onComplete = [&] { ++rockDone; };
                     e.animate(r, rock);
                     eng::Tween rise;
                     rise.y = 310;
                     rise.time = 2200;
                     rise.onComplete = [&] { ++riseDone; };
                     e.animate(r, rise);
                     e.advance(1100);
                     EXPECT_NEAR(r->y, 338, 0.01) << "the rise's own value, half way";
                     e.advance(1100);
                     EXPECT_EQ(r->y, 310);
                     e.advance(1000);
                     EXPECT_EQ(r->y, 310);
                     EXPECT_EQ(rockDone, 0);
                     EXPECT_EQ(riseDone, 1);
                     EXPECT_FALSE(e.isAnimating(r));
                     // The same when the later one starts while the earlier runs.
                     eng::Tween first;
                     first.x = 100;
                     first.time = 1000;
                     first.onComplete = [&] { rockDone += 10; };
                     e.animate(r, first);
                     e.advance(300);
                     eng::Tween later;
                     later.x = -50;
                     later.time = 300;
                     e.animate(r, later);
                     e.advance(1500);
                     EXPECT_EQ(r->x, -50);
                     EXPECT_EQ(rockDone, 0);
                 }},
        // A completion that chains the next move of another object reads that
        // object's final value, though its animation ends in the same frame and
        // was started later.
        AnimRule{"FinalsBeforeCallbacks", "finals are written before the callbacks of their frame",
                 [](enginetest::HeadlessEngine& h) {
                     eng::Engine& e = h.engine();
                     eng::Rect* wave = h.rect(nullptr, 0, 0, 10, 10);
                     eng::Rect* fish = h.rect(nullptr, 0, 0, 10, 10);
                     fish->y = 366;
                     float seen = 0;
                     eng::Tween w;
                     w.y = 4;
                     w.time = 2200;
                     w.easing = eng::Ease::InOutSine;
                     w.onComplete = [&] { seen = fish->y; };
                     e.animate(wave, w);
                     eng::Tween f;
                     f.y = 310;
                     f.time = 2200;
                     e.animate(fish, f);
                     e.advance(2200);
                     EXPECT_EQ(seen, 310);
                     EXPECT_EQ(wave->y, 4);
                 }},
        AnimRule{"LinearByDefault", "an animation that names no easing moves at an even pace",
                 [](enginetest::HeadlessEngine& h) {
                     eng::Engine& e = h.engine();
                     eng::Rect* r = h.rect(nullptr, 0, 0, 10, 10);
                     r->x = 321;
                     eng::Tween t;
                     t.x = -400;
                     t.time = 36200;
                     const double start = e.now();
                     e.animate(r, t);
                     for (double ms : {1000.0, 6000.0, 11100.0, 18100.0}) {
                         e.advance(ms - (e.now() - start));
                         EXPECT_NEAR(r->x, 321 - 721 * (e.now() - start) / 36200, 0.01) << ms << " ms";
                     }
                     EXPECT_NEAR(r->x, -39.5, 0.01);
                 }},
        // Leaving a scene cancels its animations where they stand and calls none
        // of their completions; what runs outside the scene goes on to its end.
        AnimRule{"CancelAllIsScoped", "cancelling all of a scene's animations calls no callback and spares other scopes",
                 [](enginetest::HeadlessEngine& h) {
                     eng::Engine& e = h.engine();
                     eng::Rect* inside = h.rect(nullptr, 0, 0, 10, 10);
                     eng::Rect* outside = h.rect(nullptr, 0, 0, 10, 10);
                     eng::ScopeId scene = e.newScope();
                     int sceneDone = 0, appDone = 0;
                     e.inScope(scene, [&] {
                         for (float to : {100.f, 200.f}) {
                             eng::Tween t;
                             t.x = to;
                             t.time = 1000;
                             t.onComplete = [&] { ++sceneDone; };
                             e.animate(to == 100 ? inside : outside, t);
                         }
                     });
                     eng::Tween app;
                     app.alpha = 0;
                     app.time = 1000;
                     app.onComplete = [&] { ++appDone; };
                     e.animate(outside, app);
                     e.advance(500);
                     e.inScope(scene, [&] { e.cancelAllAnimations(); });
                     e.advance(1000);
                     EXPECT_NEAR(inside->x, 50, 1e-3);
                     EXPECT_NEAR(outside->x, 100, 1e-3);
                     EXPECT_EQ(outside->alpha, 0);
                     EXPECT_EQ(sceneDone, 0);
                     EXPECT_EQ(appDone, 1);
                 }}),
    [](const ::testing::TestParamInfo<AnimRule>& info) { return info.param.name; });

}  // namespace
