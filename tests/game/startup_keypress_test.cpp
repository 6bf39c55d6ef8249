// The spare older key handler: an alert on every key, the way back to the title
// by "lastscene", and the master volume kept within 0 and 1.
#include "app/keypress.hpp"
#include "support/game_fixture.hpp"
#include "support/param_names.hpp"

#include <eng/audio.hpp>
#include <eng/testalerts.hpp>

namespace {

using testsupport::TestGame;

eng::KeyEvent key(const char* name, eng::KeyPhase phase) { return {name, phase}; }

// The named globals the handler expects, recording every use in order.
struct Recorder {
    std::vector<std::string> log;
    // The callbacks hold a pointer to this Recorder, so it must outlive the globals it hands out
    // and stay where it is. Each call writes to the same log, which is how the tests see the order
    // across different kinds of callback.
    app::KeypressGlobals globals() {
        app::KeypressGlobals g;
        // The step name is captured as a pointer, which stays valid because it points to a string
        // literal.
        for (const char* step : {"removeallsprites", "cleanupthesounds", "removeallthelisteners", "cleanSounds"})
            g.steps[step] = [this, step] { log.push_back(step); };
        g.removeFrameListener = [this](const std::string& l) { log.push_back("frame " + l); };
        // Logged as object.handler, for example "back.backtomain", the form the expected lists
        // below use.
        g.removeTouch = [this](const std::string& o, const std::string& h) { log.push_back(o + "." + h); };
        return g;
    }
};

// Two phases times three keys make six alerts, one for each call. Back and volume keys are among
// them, to show that even these do not act on a scene or write the setting.
TEST(Keypress, WithoutLastSceneShowsAnUntitledAlertOnEveryKeyAndChangesNoScene) {
    TestGame t;
    app::AppContext& ctx = t.make().context();
    Recorder rec;
    const auto g = rec.globals();
    int n = 0;
    for (auto phase : {eng::KeyPhase::Down, eng::KeyPhase::Up}) {
        for (const char* name : {"back", "volumeUp", "a"}) {
            EXPECT_TRUE(app::keypress(ctx, g, key(name, phase))) << "every key is consumed";
            ++n;
        }
    }
    const auto& shown = eng::testalerts::shown(t.engine());
    // Stops the test on a wrong count, so that the loop below cannot pass by running over an empty
    // list.
    ASSERT_EQ(static_cast<int>(shown.size()), n);
    for (const auto& a : shown) {
        EXPECT_EQ(a.title, "");
        EXPECT_EQ(a.message, "this is where I am");
        EXPECT_EQ(a.buttons, std::vector<std::string>{"OK"});
    }
    EXPECT_TRUE(rec.log.empty());
    EXPECT_FALSE(t.engine().scenes().isChanging());
    EXPECT_FALSE(t.settings().get("lastscene"));
}

TEST(Keypress, AlertIsTitledWithLastScene) {
    TestGame t;
    app::AppContext& ctx = t.make().context();
    ctx.settings().set("lastscene", std::string("menu"));
    Recorder rec;
    // The release is used because that is the phase in which the back key can change scenes; a
    // press would leave the log empty for any last scene.
    app::keypress(ctx, rec.globals(), key("back", eng::KeyPhase::Up));
    EXPECT_EQ(eng::testalerts::shown(t.engine()).back().title, "menu");
    EXPECT_TRUE(rec.log.empty()) << "from the menu the back key leads nowhere";
    EXPECT_FALSE(t.engine().scenes().isChanging());
}

// One key event and the master volume on both sides of it. A case with equal volumes says that the
// event must not touch it.
struct VolumeCase {
    float before;
    const char* key;
    eng::KeyPhase phase;
    float after;
};

// "volumeUp_down_from_0_95"
void PrintTo(const VolumeCase& c, std::ostream* os) {
    *os << c.key << (c.phase == eng::KeyPhase::Down ? "_down" : "_up") << "_from_"
        << testsupport::numberName(c.before);
}

class KeypressVolume : public ::testing::TestWithParam<VolumeCase> {};

// The handler gets empty globals, since a volume step needs none of them. The tolerance absorbs
// float rounding of the 0.1 step, while the two range checks are exact, so an overshoot such as
// 1.000005 still fails.
TEST_P(KeypressVolume, StepsWithinZeroAndOne) {
    const VolumeCase& c = GetParam();
    TestGame t;
    app::AppContext& ctx = t.make().context();
    eng::Audio& audio = t.engine().audio();
    audio.setMasterVolume(c.before);
    app::keypress(ctx, {}, key(c.key, c.phase));
    EXPECT_NEAR(audio.masterVolume(), c.after, 1e-5);
    EXPECT_GE(audio.masterVolume(), 0.0f);
    EXPECT_LE(audio.masterVolume(), 1.0f);
}

// Covers a full step (0.5 to 0.6), steps cut short at a limit (0.95 + 0.1 ends at 1, 0.05 - 0.1 at
// 0), a step from the limit itself, a release and an unrelated key, both without effect.
INSTANTIATE_TEST_SUITE_P(
    Volume, KeypressVolume,
    ::testing::Values(VolumeCase{1, "volumeUp", eng::KeyPhase::Down, 1},
                      VolumeCase{0.95f, "volumeUp", eng::KeyPhase::Down, 1},
                      VolumeCase{0.5f, "volumeUp", eng::KeyPhase::Down, 0.6f},
                      VolumeCase{0.5f, "volumeUp", eng::KeyPhase::Up, 0.5f},
                      VolumeCase{0, "volumeDown", eng::KeyPhase::Down, 0},
                      VolumeCase{0.05f, "volumeDown", eng::KeyPhase::Down, 0},
                      VolumeCase{0.5f, "volumeDown", eng::KeyPhase::Down, 0.4f},
                      VolumeCase{0.5f, "back", eng::KeyPhase::Down, 0.5f}));

// Ten float steps of 0.1 may miss the end by a rounding error; the eleventh runs into the limit.
// The way down then starts from exactly 1. The name can be shared with the fixture because the
// parameterised suite is registered as Volume/KeypressVolume.
TEST(KeypressVolume, ElevenStepsUpFromZeroEndAtOne) {
    TestGame t;
    app::AppContext& ctx = t.make().context();
    eng::Audio& audio = t.engine().audio();
    audio.setMasterVolume(0);
    for (int i = 0; i < 11; ++i) app::keypress(ctx, {}, key("volumeUp", eng::KeyPhase::Down));
    EXPECT_FLOAT_EQ(audio.masterVolume(), 1);
    for (int i = 0; i < 11; ++i) app::keypress(ctx, {}, key("volumeDown", eng::KeyPhase::Down));
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0);
}

TEST(KeypressBack, FromAPuzzleTearsDownAndGoesToTheTitle) {
    TestGame t;
    app::AppContext& ctx = t.make().context();
    ctx.settings().set("lastscene", std::string("puzzle"));
    Recorder rec;
    // One set of globals serves both events, so the log shows that all three steps came from the
    // release.
    const auto g = rec.globals();
    app::keypress(ctx, g, key("back", eng::KeyPhase::Down));
    EXPECT_TRUE(rec.log.empty()) << "the press does nothing but the alert";
    app::keypress(ctx, g, key("back", eng::KeyPhase::Up));
    EXPECT_EQ(rec.log, (std::vector<std::string>{"removeallsprites", "cleanupthesounds", "removeallthelisteners"}));
    // The scene change is carried out as the clock runs on, so the title is looked for only after
    // some frames.
    t.advance(100);
    EXPECT_TRUE(t.engine().scenes().isLoaded("title"));
    // Stored and saved: a new run finds "menu".
    t.close();
    // Closing and making the game again forces the value to come from disk rather than from the
    // box in memory.
    EXPECT_EQ(t.make().context().settings().getText("lastscene"), "menu");
}

struct CreditsCase {
    const char* store;
    std::vector<std::string> removed;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CreditsCase. It keeps failure output to the store name.
void PrintTo(const CreditsCase& c, std::ostream* os) { *os << c.store; }

// The removals shared by the four stores, in the order they must happen. Must be defined above
// kCredits, which copies it during dynamic initialization in order of definition.
const std::vector<std::string> kCommon = {"frame moveeverything", "back.backtomain", "webbutton.weblink"};

// Takes the first list by value, so kCommon stays as it is for the next row.
std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Google and amazon share one list. Other has no rate button and uses the nook links; nook has the
// rate button, the nook links and six more handlers between them. cleanSounds comes last in every
// row.
const CreditsCase kCredits[] = {
    {"google", plus(kCommon, {"ratebutton.ratelink", "moretamsel.appslink", "textObject3.appslink2", "cleanSounds"})},
    {"amazon", plus(kCommon, {"ratebutton.ratelink", "moretamsel.appslink", "textObject3.appslink2", "cleanSounds"})},
    {"other", plus(kCommon, {"moretamsel.appslinknook", "textObject3.appslinknook2", "cleanSounds"})},
    {"nook", plus(kCommon, {"ratebutton.ratelink", "tamsel1.tamsel1touched", "tamsel2.tamsel2touched",
                            "tamsel3.tamsel3touched", "tamsel4.tamsel4touched", "tamsel5.tamsel5touched",
                            "tamsel6.tamsel6touched", "moretamsel.appslinknook",
                            "textObject3.appslinknook2", "cleanSounds"})},
};

class KeypressCredits : public ::testing::TestWithParam<CreditsCase> {};

TEST_P(KeypressCredits, FromTheParentsSectionRemovesItsHandlersByStore) {
    const CreditsCase& c = GetParam();
    TestGame t(testsupport::GameSetup().withStore(c.store));
    app::AppContext& ctx = t.make().context();
    ctx.settings().set("lastscene", std::string("credits"));
    Recorder rec;
    app::keypress(ctx, rec.globals(), key("back", eng::KeyPhase::Up));
    // Compares whole lists, so a handler removed twice, left out or removed out of order fails the
    // case.
    EXPECT_EQ(rec.log, c.removed);
    EXPECT_EQ(ctx.settings().getText("lastscene"), "menu");
    t.advance(100);
    EXPECT_TRUE(t.engine().scenes().isLoaded("title"));
}

INSTANTIATE_TEST_SUITE_P(Stores, KeypressCredits, ::testing::ValuesIn(kCredits));

// With no callback set at all, the handler must still go through the credits path to its end and
// change the scene.
TEST(KeypressBack, MissingGlobalsAreSkipped) {
    TestGame t;
    app::AppContext& ctx = t.make().context();
    ctx.settings().set("lastscene", std::string("credits"));
    EXPECT_TRUE(app::keypress(ctx, {}, key("back", eng::KeyPhase::Up)));
    t.advance(100);
    EXPECT_TRUE(t.engine().scenes().isLoaded("title"));
}

TEST(KeypressInstall, ConsumesEveryKeyOnceRegistered) {
    TestGame t;
    app::AppContext& ctx = t.make().context();
    app::installKeypress(ctx, {});
    // Sent through the engine and not to the handler directly, so this checks the registration.
    // "x" has no meaning to the handler and is consumed all the same.
    EXPECT_TRUE(t.engine().key("volumeUp", eng::KeyPhase::Up));
    EXPECT_TRUE(t.engine().key("x", eng::KeyPhase::Down));
}

}  // namespace
