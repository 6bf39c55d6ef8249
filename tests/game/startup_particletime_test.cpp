// The spare particle presets: what each asks of the particle service, and that
// a started preset emits in a running game.
#include "app/particlepresets.hpp"
#include "app/particletime.hpp"
#include "support/game_fixture.hpp"

#include <eng/audio.hpp>
#include <eng/particles.hpp>

#include <map>

namespace {

// Records what a preset asks of the particle service.
class RecordingParticles : public eng::Particles {
public:
    // createEmitter fills the first seven members in this order; started is left out there and so
    // begins false.
    struct Emitter {
        float x, y, rotation, scale = 1;
        // These hold createEmitter's visible and loop arguments, in that order.
        bool first, second;
        eng::Group* parent;
        bool started = false;
    };
    std::map<std::string, Emitter> emitters;
    std::map<std::string, eng::ParticleType> types;
    // One line per recorded call, in call order. The tests compare the whole list, so a preset
    // that swaps, repeats or drops a create, define, attach, scale or start fails. The overrides
    // with empty bodies write nothing here.
    std::vector<std::string> log;

    eng::Node* createEmitter(const std::string& name, float x, float y, float rotation, bool visible,
                             bool loop, eng::Group* parent) override {
        emitters[name] = {x, y, rotation, 1, visible, loop, parent};
        log.push_back("create " + name);
        return nullptr;
    }
    void defineType(const std::string& name, const eng::ParticleType& type) override {
        types[name] = type;
        log.push_back("define " + name);
    }
    void attach(const std::string& emitter, const std::string& type, float rate, double duration,
                double delay) override {
        // The casts cut off the fraction: a rate of 3 is logged as "3", where std::to_string on
        // the float itself would give "3.000000", and 2.9 would be logged as "2".
        log.push_back("attach " + emitter + " " + type + " rate " + std::to_string(int(rate)) + " for " +
                      std::to_string(int(duration)) + " after " + std::to_string(int(delay)));
    }
    void setEmitterPosition(const std::string&, float, float) override {}
    void setEmitterRotation(const std::string&, float) override {}
    void setEmitterScale(const std::string& e, float s) override {
        // For a name never created, operator[] would add an entry of its own; the log would then
        // show a "scale" with no "create" before it.
        emitters[e].scale = s;
        log.push_back("scale " + e);
    }
    void setEmitterSound(const std::string&, const std::string&) override {}
    void setEmitterSound(const std::string&, eng::SoundRef, eng::PlayOptions) override {}
    void seed(std::uint32_t) override {}
    eng::Node* emitterNode(const std::string&) const override { return nullptr; }
    void start(const std::string& e, bool) override {
        emitters[e].started = true;
        log.push_back("start " + e);
    }
    void stop(const std::string&) override {}
    void update() override {}
    void cleanUp() override {}
    int liveParticles() const override { return 0; }
};

TEST(ParticleTime, FireStandsAtTheLowerRightAndStartsWhenAsked) {
    for (bool start : {false, true}) {
        // A fresh recorder for each value of start keeps the two logs apart.
        RecordingParticles p;
        app::makefire(p, nullptr, "campfire", start);
        const auto& e = p.emitters.at("campfire");
        EXPECT_EQ(e.x, 375);
        EXPECT_EQ(e.y, 270);
        EXPECT_EQ(e.rotation, 0);
        // The fire is created visible only when it is also to start; the snow below is created
        // invisible either way.
        EXPECT_EQ(e.first, start);
        EXPECT_TRUE(e.second);
        EXPECT_FLOAT_EQ(e.scale, 0.5f);
        EXPECT_EQ(e.started, start);
        // The emitter is created and both types are defined before anything is attached, and the
        // scale follows the attachments.
        std::vector<std::string> expected = {
            "create campfire", "define FireParticles", "define SmokeParticles2",
            "attach campfire FireParticles rate 3 for 99999 after 0",
            "attach campfire SmokeParticles2 rate 2 for 99999 after 0", "scale campfire"};
        // Starting is the last call, so the emitter has its types and its scale by then.
        if (start) expected.push_back("start campfire");
        EXPECT_EQ(p.log, expected);
    }
}

TEST(ParticleTime, SnowFallsFromAboveTheTopEdge) {
    for (bool start : {false, true}) {
        RecordingParticles p;
        app::makesnow(p, nullptr, "snowfall", start);
        const auto& e = p.emitters.at("snowfall");
        EXPECT_EQ(e.x, 240);
        // The stage's top edge is at y 0 and y grows downwards, so -100 is out of sight; x 240 is
        // the middle of the 480 wide stage.
        EXPECT_EQ(e.y, -100);
        EXPECT_EQ(e.rotation, 180);
        EXPECT_FALSE(e.first);
        EXPECT_TRUE(e.second);
        // No scale call is expected in the log either, so this is the 1 that createEmitter stored.
        EXPECT_FLOAT_EQ(e.scale, 1) << "the snow is not scaled";
        std::vector<std::string> expected = {
            "create snowfall", "define Snow", "define Smoke",
            "attach snowfall Snow rate 25 for 99999 after 0",
            "attach snowfall Smoke rate 2 for 99999 after 0"};
        if (start) expected.push_back("start snowfall");
        EXPECT_EQ(p.log, expected);
    }
}

TEST(ParticleTime, TypesCarryThePresetsLooks) {
    // One recorder takes both presets: types are kept by name, so the four definitions stand side
    // by side.
    RecordingParticles p;
    app::makefire(p, nullptr, "f", false);
    app::makesnow(p, nullptr, "s", false);
    const auto& fire = p.types.at("FireParticles");
    EXPECT_EQ(fire.image, "flame2.png");
    EXPECT_TRUE(fire.blendAdd);
    // ASSERT rather than EXPECT, because the next line dereferences colorChange.
    ASSERT_TRUE(fire.colorChange);
    EXPECT_EQ(fire.colorChange->g, -75);
    EXPECT_EQ(fire.lifeTime, 2000);
    EXPECT_TRUE(fire.killOutsideScreen);
    const auto& smoke2 = p.types.at("SmokeParticles2");
    EXPECT_EQ(smoke2.yReference, 16);
    EXPECT_EQ(smoke2.lifeTime, 7000);
    EXPECT_FALSE(smoke2.blendAdd);
    const auto& snow = p.types.at("Snow");
    EXPECT_EQ(snow.imageWidth, 64);
    EXPECT_EQ(snow.emissionShape, 1);
    EXPECT_EQ(snow.directionVariation, 45);
    EXPECT_FALSE(snow.killOutsideScreen);
    const auto& smoke = p.types.at("Smoke");
    EXPECT_EQ(smoke.imageWidth, 256);
    // Compared with a default-constructed type instead of a number, so a changed engine default
    // does not break this check.
    EXPECT_EQ(smoke.velocityVariation, eng::ParticleType{}.velocityVariation) << "left at the default";
    EXPECT_EQ(smoke.scaleInSpeed, eng::ParticleType{}.scaleInSpeed);
    for (const auto& [name, type] : p.types) EXPECT_EQ(type.alphaStart, 0) << name;
}

TEST(ParticleTime, StartedFireEmitsInARunningGame) {
    testsupport::TestGame t;
    eng::Engine& engine = t.make().engine();
    app::makefire(engine.particles(), engine.stage(), "campfire", true);
    app::makesnow(engine.particles(), engine.stage(), "snowfall", true);
    // Particles need game time to appear, so the count is taken after 1000 ms, and only as more
    // than none.
    engine.advance(1000);
    EXPECT_GT(engine.particles().liveParticles(), 0);
    // cleanUp must bring the count to 0 at once, with no frame in between.
    engine.particles().cleanUp();
    EXPECT_EQ(engine.particles().liveParticles(), 0);
}

}  // namespace

namespace {

TEST(ParticlePresets, OneTableNamesEachTypeOnce) {
    // The set holds views, not copies, so the text of the table's names must outlive the loop that
    // fills it.
    std::set<std::string_view> names;
    // insert returns false in second when the name is already there, which is how a duplicate
    // shows.
    for (const app::particles::preset& p : app::particles::presets())
        EXPECT_TRUE(names.insert(p.name).second) << p.name << " twice";
    for (const char* used : {"FairyDust", "BigSplat", "FireParticles", "SmokeParticles2", "Snow", "Smoke"})
        EXPECT_TRUE(names.count(used)) << used;
    // An unknown name throws; it does not fall back to some other preset.
    EXPECT_THROW(app::particles::presetnamed("Sparkles"), std::out_of_range);
}

}  // namespace
