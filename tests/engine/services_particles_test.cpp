// Particle effects: when particles are emitted, how they move, fade and grow,
// the fixed pool, where in the tree they are drawn, and how emitters go away.
#include "../../engine/src/services/particles_impl.hpp"
#include "display_test_support.hpp"
#include "services_test_support.hpp"

#include <eng/audio.hpp>
#include <eng/particles.hpp>

#include <gtest/gtest.h>

#include <algorithm>

using displaytest::DisplayHost;
using displaytest::Rgba;
using eng::ParticleType;

namespace {

// A type that flies straight up at 30 units a second for ten seconds, fully shown.
ParticleType plain() {
    // Speeds are per second, while the per-frame values in these tests count 30 frames to the
    // second, so 30 units a second is one unit a frame. The long life keeps particles from
    // expiring during a test, which lets a count of live ones stand for the number emitted.
    ParticleType t;
    t.image = "dot.png";
    t.imageWidth = t.imageHeight = 8;
    t.velocityStart = 30;
    t.lifeTime = 10000;
    return t;
}

class ServicesParticles : public ::testing::Test {
protected:
    // The picture and the sound are written before any test body runs, so they exist when an
    // effect first asks for them.
    ServicesParticles() {
        displaytest::writeSolid(host.assets() / "dot.png", 8, 8, displaytest::kWhite);
        servicestest::writeWav(host.assets() / "pop.wav", 30);
    }
    DisplayHost host;
    eng::Particles& fx() { return host->particles(); }
    // Gives a snapshot of one emitter's particles at the moment of the call; take a new one after
    // each advance.
    std::vector<eng::detail::ParticleView> of(const std::string& emitter) {
        return eng::detail::particlesOf(fx(), emitter);
    }
    // One emitter of one type, started.
    void one(const ParticleType& t, float rate, double duration, double delay, bool once = false,
             float x = 100, float y = 200, float rotation = 0, bool loop = false) {
        // The names E and T are fixed, so a second call replaces the emitter E. The type has to be
        // defined before it is attached: attaching a name that no type has leaves the emitter with
        // nothing to emit.
        fx().createEmitter("E", x, y, rotation, false, loop, nullptr);
        fx().defineType("T", t);
        fx().attach("E", "T", rate, duration, delay);
        fx().start("E", once);
    }
};

}  // namespace

TEST_F(ServicesParticles, EmissionFollowsRateDurationDelayAndTheOnceFlag) {
    struct Case {
        const char* what;
        // Particles per second for a normal start, but the size of the single burst when once is
        // set.
        float rate;
        double duration, delay;
        bool once, loop;
        std::vector<std::pair<double, size_t>> counts;  // (ms after the start, particles so far)
    };
    // At 10 a second one particle is due every 100 ms, the first at the start itself. A 500 ms run
    // therefore emits at 0, 100, 200, 300 and 400 and ends with 5, not 6. A delay shifts that
    // whole series. The looping case emits at 0, 100 and 200, starts over at 300 without a gap,
    // and so has 10 by 950 ms.
    const std::vector<Case> cases = {
        {"sparkles: 10 a second for 500 ms", 10, 500, 0, false, false, {{0, 1}, {50, 1}, {120, 2}, {400, 5}, {2000, 5}}},
        {"confetti: once, 6 at a time", 6, 500, 0, true, false, {{0, 6}, {1000, 6}}},
        {"after a delay", 10, 500, 200, false, false, {{0, 0}, {150, 0}, {250, 1}, {2000, 5}}},
        {"once after a delay", 4, 500, 300, true, false, {{200, 0}, {350, 4}, {2000, 4}}},
        {"a looping emitter starts over", 10, 300, 0, false, true, {{250, 3}, {950, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the emitter and particles of the case before, so each count starts from zero.
        fx().cleanUp();
        one(plain(), c.rate, c.duration, c.delay, c.once, 100, 200, 0, c.loop);
        // The counts are timed from here, right after the start, because the clock runs on from
        // one case to the next.
        const double start = host->now();
        for (const auto& [at, n] : c.counts) {
            while (host->now() - start < at - 1e-6) host->step();
            EXPECT_EQ(of("E").size(), n) << "at " << at << " ms";
        }
    }
}

TEST_F(ServicesParticles, ParticlesMoveTheWayTheirTypeAndEmitterSay) {
    struct Case {
        const char* what;
        float rotation, scale;
        ParticleType type;
        // The y axis points down, so a particle flying up has a negative dy.
        float dx, dy;       // after one second
        float scaleAfter;
    };
    ParticleType heavy = plain();
    heavy.velocityStart = 0;
    heavy.weight = 0.1f;  // per frame, to the fall speed per frame: 0.1 * (1 + ... + 30)
    // The change applies before the move of each frame: the speeds run 19, 18, down to 0, which
    // sum to 190, and at 30 frames a second that is 190 / 30, about 6.33 units upwards.
    ParticleType braking = plain();
    braking.velocityStart = 20;
    braking.velocityChange = -1;  // stops after 20 frames and does not come back
    // From 0.1 at 10 a second the scale reaches 2.5 after 0.24 s and is held there, well before
    // the check at one second.
    ParticleType growing = plain();
    growing.velocityStart = 0;
    growing.scaleStart = 0.1f;
    growing.scaleInSpeed = 10;
    growing.scaleMax = 2.5f;
    const std::vector<Case> cases = {
        {"up at rotation 0", 0, 1, plain(), 0, -30, 1},
        {"right at rotation 90", 90, 1, plain(), 30, 0, 1},
        {"down at rotation 180", 180, 1, plain(), 0, 30, 1},
        {"a half-scale emitter halves the speed and the size", 0, 0.5f, plain(), 0, -15, 0.5f},
        {"weight pulls down", 0, 1, heavy, 0, 46.5f, 1},
        {"braking stops", 0, 1, braking, 0, -190.0f / 30, 1},
        {"scale grows up to its maximum", 0, 1, growing, 0, 0, 2.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fx().cleanUp();
        fx().createEmitter("E", 100, 200, c.rotation, false, false, nullptr);
        // Set before the start, since the only particle of the case is emitted at the start and
        // has to have this scale.
        fx().setEmitterScale("E", c.scale);
        fx().defineType("T", c.type);
        // A rate of 1 for 1 ms gives exactly one particle: the first comes at the start, and the
        // next would be due a second later, long after the emission has ended.
        fx().attach("E", "T", 1, 1, 0);
        fx().start("E");
        host->advance(1000);
        auto p = of("E");
        ASSERT_EQ(p.size(), 1u);
        EXPECT_NEAR(p[0].x - 100, c.dx, 0.05f);
        EXPECT_NEAR(p[0].y - 200, c.dy, 0.05f);
        EXPECT_NEAR(p[0].scale, c.scaleAfter, 1e-4f);
    }
}

TEST_F(ServicesParticles, AlphaFadesInThenOutAndAFadedParticleIsGone) {
    // Alpha rises by 2 a second from 0, so it is 0.4 at 200 ms and full at 500 ms. There the
    // fade-out delay ends and it falls by 1 a second: 0.5 at 1000 ms and nothing at 1500 ms.
    ParticleType t = plain();
    t.alphaStart = 0;
    t.fadeInSpeed = 2;
    t.fadeOutSpeed = -1;
    t.fadeOutDelay = 500;
    t.lifeTime = 4000;
    one(t, 1, 1, 0);
    const std::vector<std::pair<double, float>> expected = {{200, 0.4f}, {500, 1}, {1000, 0.5f}};
    double start = host->now();
    for (const auto& [at, alpha] : expected) {
        // Advances only by what is left, as the times in the table count from the start and not
        // from the previous entry.
        host->advance(at - (host->now() - start));
        auto p = of("E");
        ASSERT_EQ(p.size(), 1u) << at;
        EXPECT_NEAR(p[0].alpha, alpha, 0.02f) << at;
    }
    // This brings the clock to about 1600 ms, past the end of the fade but far from the 4000 ms of
    // life, so only the fade can have removed the particle.
    host->advance(600);
    EXPECT_EQ(fx().liveParticles(), 0) << "faded out long before its life ends";
}

TEST_F(ServicesParticles, LifetimeOffScreenAndColourChange) {
    ParticleType shortLived = plain();
    shortLived.lifeTime = 300;
    one(shortLived, 1, 1, 0);
    host->advance(240);
    EXPECT_EQ(fx().liveParticles(), 1);
    // Exactly 300 ms in all: a particle is gone once its age reaches its lifetime, not one frame
    // later.
    host->advance(60);
    EXPECT_EQ(fx().liveParticles(), 0);

    for (bool kill : {true, false}) {
        fx().cleanUp();
        ParticleType fast = plain();
        // In half a second it flies 500 units up from y 160, to y -340, well above the top of the
        // screen. Without the flag it must still be counted there.
        fast.velocityStart = 1000;
        fast.killOutsideScreen = kill;
        one(fast, 1, 1, 0, false, 240, 160);
        host->advance(500);
        EXPECT_EQ(fx().liveParticles(), kill ? 0 : 1) << kill;
    }

    fx().cleanUp();
    ParticleType fire = plain();
    // The change is given per second on a 0 to 255 scale, while the particle's colour reads 0 to
    // 1. After two seconds red has lost 40 and green 150 of the 255 they began with.
    fire.colorChange = eng::Color{-20, -75, -75, 0};
    one(fire, 1, 1, 0);
    host->advance(2000);
    auto p = of("E");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NEAR(p[0].color.r, (255 - 40) / 255.0f, 0.01f);
    EXPECT_NEAR(p[0].color.g, (255 - 150) / 255.0f, 0.01f);
}

TEST_F(ServicesParticles, ThePoolHoldsAFixedNumberOverAllEmitters) {
    fx().defineType("T", plain());
    for (const char* name : {"A", "B", "C"}) {
        fx().createEmitter(name, 240, 160, 0, false, false, nullptr);
        // Each emitter owes 10000 particles in the 100 ms that follow, so together they ask for
        // far more than the pool can give.
        fx().attach(name, "T", 100000, 100000, 0);
        fx().start(name);
    }
    host->advance(100);
    EXPECT_EQ(fx().liveParticles(), eng::Particles::kPoolSize);
    // The emitters' own counts have to add up to the pool size, so no place is counted for two of
    // them or for none.
    EXPECT_EQ(of("A").size() + of("B").size() + of("C").size(), static_cast<size_t>(eng::Particles::kPoolSize));
    // A type with a short life frees its places for the others.
    fx().cleanUp();
    EXPECT_EQ(fx().liveParticles(), 0);
}

TEST_F(ServicesParticles, UpdatingTwiceInATickChangesNothingAndASeedRepeatsAnEffect) {
    ParticleType spread = plain();
    // Spreads the directions over the full circle, so the particles' positions depend on the
    // random numbers drawn.
    spread.directionVariation = 360;
    // Variation adds 0 to 50 on top of the starting speed and never takes away, which gives speeds
    // from 30 to 80.
    spread.velocityVariation = 50;
    auto run = [&](std::uint32_t seed) {
        fx().cleanUp();
        // Seeded after the clean-up and before the start, because the burst draws its random
        // numbers when it is emitted.
        fx().seed(seed);
        one(spread, 6, 500, 0, true);
        host->advance(500);
        // No time has passed since the last step, so these calls must not move anything further.
        fx().update();  // the scene's own update in the same tick
        fx().update();
        return of("E");
    };
    auto a = run(7), b = run(7), c = run(8);
    ASSERT_EQ(a.size(), 6u);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_FLOAT_EQ(a[i].x, b[i].x);
        EXPECT_FLOAT_EQ(a[i].y, b[i].y);
    }
    EXPECT_NE(a[0].x, c[0].x);
    // Six particles that spread all ways, each moved by its own speed in the 500 ms.
    for (const auto& p : a) {
        // Speeds of 30 to 80 over half a second give 15 to 40 units from the emitter at (100,
        // 200). Moving a particle again within one tick could push it past the upper bound.
        float d = std::hypot(p.x - 100, p.y - 200);
        EXPECT_GE(d, 15 - 0.01f);
        EXPECT_LE(d, 40 + 0.01f);
    }
}

TEST_F(ServicesParticles, ABurstIsDrawnWhereItsEmitterStandsInTheTree) {
    // Back to front: a red board, the emitter, then a blue cover over the right half.
    eng::Group* scene = host->newGroup();
    eng::Rect* board = host.rect(scene, 0, 0, 480, 320);
    board->fill = {1, 0, 0, 1};
    ParticleType big = plain();
    big.velocityStart = 0;
    // Centred on (240, 160), a 400 unit square spans x from 40 to 440, so the one particle covers
    // both probed pixels, at x 100 and x 380.
    big.imageWidth = big.imageHeight = 400;
    // Created between the board and the cover, the emitter's node takes its place between them in
    // the group, and that order decides what its particles are drawn over.
    fx().createEmitter("E1", 240, 160, 0, false, false, scene);
    fx().defineType("FairyDust", big);
    fx().attach("E1", "FairyDust", 1, 1, 0);
    eng::Rect* cover = host.rect(scene, 240, 0, 240, 320);
    cover->fill = {0, 0, 1, 1};
    // An emitter that has not been started draws nothing, so the board still shows.
    EXPECT_TRUE(displaytest::near(host.pixel(100, 160), displaytest::kRed));
    fx().start("E1");
    EXPECT_TRUE(displaytest::near(host.pixel(100, 160), displaytest::kWhite)) << host.pixel(100, 160);
    EXPECT_TRUE(displaytest::near(host.pixel(380, 160), displaytest::kBlue)) << "drawn over what is in front";
    // Raised to the front of its group, it is drawn over the cover too.
    scene->insert(fx().emitterNode("E1"));
    EXPECT_TRUE(displaytest::near(host.pixel(380, 160), displaytest::kWhite)) << host.pixel(380, 160);
    // Additive and subtractive blending.
    fx().cleanUp();
    // White subtracted from any colour leaves black, so the blue cover must turn black at the
    // probed pixel.
    big.blendSubtract = true;
    // Created after the cover, this emitter is in front of it without being raised.
    fx().createEmitter("E3", 240, 160, 0, false, false, scene);
    fx().defineType("BigSplat", big);
    fx().attach("E3", "BigSplat", 1, 1, 0);
    fx().start("E3", true);
    EXPECT_TRUE(displaytest::near(host.pixel(380, 160), displaytest::kBlack)) << host.pixel(380, 160);
}

TEST_F(ServicesParticles, EmittersGoWithTheirGroupOrWithCleanUp) {
    eng::Group* scene = host->newGroup();
    // Its parent is null, so E hangs outside the scene group and has to survive when that group is
    // removed.
    one(plain(), 10, 1000, 0);
    eng::Node* node = fx().createEmitter("E2", 10, 10, 0, false, false, scene);
    // Types are shared by name: E2 uses the T that was defined for E.
    fx().attach("E2", "T", 10, 1000, 0);
    fx().start("E2");
    host->advance(200);
    EXPECT_GT(fx().liveParticles(), 2);
    EXPECT_EQ(fx().emitterNode("E2"), node);

    // The scene manager discards the group: the emitter and its particles go with it.
    const int before = fx().liveParticles() - static_cast<int>(of("E2").size());
    // Removing the group alone must end E2 and free its particles at once, with no step in
    // between, while those of E stay.
    scene->removeSelf();
    EXPECT_EQ(fx().emitterNode("E2"), nullptr);
    EXPECT_EQ(fx().liveParticles(), before);
    // The name no longer stands for an emitter. Nothing is asserted about these calls; getting
    // through them and the steps that follow is the check.
    fx().start("E2");
    fx().setEmitterPosition("E2", 1, 1);
    host->advance(100);

    // Making an emitter of a taken name replaces it.
    // The old node is known by a name of its own: once freed, its address may
    // come back for the new one.
    eng::Node* first = fx().emitterNode("E");
    ASSERT_NE(first, nullptr);
    first->name = "replaced emitter";
    eng::Node* second = fx().createEmitter("E", 0, 0, 0, false, false, nullptr);
    EXPECT_EQ(host.find("replaced emitter"), nullptr) << "the replaced emitter's node is gone";
    EXPECT_TRUE(host->stage()->contains(second));
    EXPECT_EQ(fx().emitterNode("E"), second);

    fx().cleanUp();
    EXPECT_EQ(fx().emitterNode("E"), nullptr);
    // An emitter made without a parent puts its node on the stage, so the clean-up has to take it
    // off there.
    EXPECT_FALSE(host->stage()->contains(second));
    EXPECT_EQ(fx().liveParticles(), 0);
    fx().createEmitter("E", 0, 0, 0, false, false, nullptr);
    fx().attach("E", "T", 10, 1000, 0);  // the type went with the clean-up
    fx().start("E");
    host->advance(100);
    EXPECT_EQ(fx().liveParticles(), 0);
}

TEST_F(ServicesParticles, EachStartPlaysTheEmittersSound) {
    fx().createEmitter("E3", 0, 0, 0, false, true, nullptr);
    fx().defineType("T", plain());
    fx().attach("E3", "T", 6, 100, 0);
    fx().setEmitterSound("E3", "pop.wav");
    // The log is emptied after the sound has been set, so only what the starts cause is counted.
    eng::testaudio::clear(host->audio());
    fx().start("E3");
    fx().start("E3");
    host->advance(1000);  // the loop starts over by itself: no sound for that
    // Counts over the whole log since it was last cleared, so the later total of 3 includes the 2
    // plays from the first part.
    auto plays = [&](const std::string& file) {
        const auto& calls = eng::testaudio::calls(host->audio());
        return std::count_if(calls.begin(), calls.end(),
                             [&](const eng::testaudio::Call& c) { return c.what == "play" && c.file == file; });
    };
    // One play for each call of start, though the 100 ms emission repeats many times within the
    // second.
    EXPECT_EQ(plays("pop.wav"), 2);
    fx().cleanUp();
    const auto& last = eng::testaudio::calls(host->audio()).back();
    EXPECT_EQ(last.what, "dispose") << "the emitter's own sound goes with it";
    EXPECT_EQ(last.file, "pop.wav");

    // A sound the scene loaded is played with its options and left to the scene.
    eng::SoundRef pop = host->audio().loadSound("pop.wav");
    fx().createEmitter("E3", 0, 0, 0, false, false, nullptr);
    eng::PlayOptions options;
    // Channel 0 asks for any free channel.
    options.channel = 0;
    fx().setEmitterSound("E3", pop, options);
    fx().start("E3", true);
    fx().cleanUp();
    EXPECT_EQ(plays("pop.wav"), 3);
    EXPECT_EQ(eng::testaudio::calls(host->audio()).back().what, "play");
    // Whoever loaded the sound disposes it, here the test in the scene's place.
    host->audio().dispose(pop);
}
