// The title's two earlier versions, "titlesounds" and "titlesounds2": one
// title scene over another variant. What sets each apart from the title: its
// art, its music, its banner links, and a back key that finds no title loaded.
// (The strip, gate and panel tests run over all three versions.)
#include "title_fixture.hpp"

#include "app/backkey.hpp"
#include "app/config.hpp"
#include "scenes/puzzle/puzzlescene.hpp"
#include "scenes/puzzles/definitions.hpp"
#include "support/puzzle_access.hpp"

#include <eng/render.hpp>
#include <eng/testalerts.hpp>

namespace {

using titletest::TitleGame;
using titletest::TitleSetup;

constexpr int kMusic = app::AppContext::musicchannel;

TitleSetup version(const std::string& scene, std::function<void(eng::Box&)> settings = {}) {
    TitleSetup setup;
    setup.on(scene);
    setup.settings = std::move(settings);
    return setup;
}

// The file an image shows, without its folder and density suffix.
std::string artof(const eng::Image* image) {
    std::string path = image->texture()->path();
    path = path.substr(path.rfind('/') + 1);
    for (const char* suffix : {"@2x", "@4x"})
        if (auto at = path.find(suffix); at != std::string::npos) path.erase(at, 3);
    return path;
}

struct ArtCase {
    const char* scene;
    double pickedad;
    const char* picture;
    const char* text;
    float wavexscale;
    float backgroundwidth, backgroundx;
};

void PrintTo(const ArtCase& c, std::ostream* os) { *os << c.scene << " pickedad " << c.pickedad; }

class VersionArt : public ::testing::TestWithParam<ArtCase> {};

TEST_P(VersionArt, BannerArtWavesAndBackgroundByVersionAndLaunch) {
    const ArtCase& c = GetParam();
    TitleGame g(version(c.scene, [&c](eng::Box& b) { b.set("pickedad", c.pickedad); }));
    const title::testaccess s = g.state();
    EXPECT_EQ(artof(s.bannerpicture), c.picture);
    EXPECT_EQ(artof(s.bannertext), c.text);
    EXPECT_FLOAT_EQ(s.bannerpicture->contentWidth(), 170);
    EXPECT_FLOAT_EQ(s.bannerpicture->contentHeight(), 144);
    EXPECT_FLOAT_EQ(s.bannertext->tint.g, 0.471f);
    EXPECT_FLOAT_EQ(s.wave3->xScale, c.wavexscale);
    EXPECT_FLOAT_EQ(s.wave3b->xScale, c.wavexscale);
    EXPECT_FLOAT_EQ(s.background->contentWidth(), c.backgroundwidth);
    EXPECT_FLOAT_EQ(s.background->x, c.backgroundx);
    EXPECT_FLOAT_EQ(s.background->y, -20);
}

INSTANTIATE_TEST_SUITE_P(
    ByVersion, VersionArt,
    ::testing::Values(ArtCase{"title", 1, "ad1pic.jpg", "ad1-en.png", 1.25f, 693, -106.5f},
                      ArtCase{"titlesounds", 1, "ad3pic.jpg", "ad3-en.png", 1, 600, -60},
                      ArtCase{"titlesounds", 4, "ad3pic.jpg", "ad3-en.png", 1, 600, -60},
                      ArtCase{"titlesounds", 5, "ad1pic.jpg", "ad1-en.png", 1, 600, -60},
                      ArtCase{"titlesounds2", 4, "ad3pic.jpg", "ad3-en.png", 1, 600, -60},
                      ArtCase{"titlesounds2", 5, "ad1pic.jpg", "ad1-en.png", 1, 600, -60}));

struct MusicCase {
    const char* scene;
    bool started;
    // Expected.
    bool loadsstream;    // a stream of its own loaded during the build
    bool plays;          // something played on the music channel at 100 ms
    bool fades;          // faded to 0.3 (else set to 0.5 at once)
    bool startedafter;   // `started` in the box afterwards
};

void PrintTo(const MusicCase& c, std::ostream* os) { *os << c.scene << (c.started ? " started" : " not started"); }

class VersionMusic : public ::testing::TestWithParam<MusicCase> {};

TEST_P(VersionMusic, TheMusicStartByVersion) {
    const MusicCase& c = GetParam();
    TitleSetup setup = version(c.scene, [&c](eng::Box& b) { b.set("started", c.started); });
    setup.fps = 1000;
    TitleGame g(setup);
    EXPECT_EQ(g.calls("loadstream").size(), c.loadsstream ? 1u : 0u);
    g.advanceto(99);
    EXPECT_TRUE(g.calls("play").empty());
    g.advanceto(100);
    const auto plays = g.calls("play");
    ASSERT_EQ(plays.size(), c.plays ? 1u : 0u);
    if (c.plays) {
        EXPECT_EQ(plays[0].channel, kMusic);
        EXPECT_EQ(plays[0].file, "ocean.mp3");
        EXPECT_EQ(plays[0].loops, -1);
    }
    EXPECT_EQ(g.calls("fade").size(), c.plays && c.fades ? 1u : 0u);
    const auto volumes = g.calls("volume");
    ASSERT_EQ(volumes.size(), c.plays && !c.fades ? 1u : 0u);
    if (!volumes.empty()) {
        EXPECT_EQ(volumes[0].channel, kMusic);
        EXPECT_FLOAT_EQ(volumes[0].value, 0.5f);
    }
    EXPECT_EQ(g.persisted("started"), eng::BoxValue(c.startedafter));
}

INSTANTIATE_TEST_SUITE_P(
    ByVersion, VersionMusic,
    ::testing::Values(MusicCase{"title", true, false, true, true, false},
                      MusicCase{"title", false, false, false, false, false},
                      MusicCase{"titlesounds", true, true, true, false, false},
                      MusicCase{"titlesounds", false, false, false, false, false},
                      MusicCase{"titlesounds2", true, true, true, false, true},
                      MusicCase{"titlesounds2", false, true, true, false, false}));

struct LeaveCase {
    const char* scene;
    bool toparents;
    // Expected.
    std::vector<std::string> calls;  // what the teardown does with the sound, in order
    bool musicplays;                 // the music channel still plays after it
    bool sharedmusickept;            // the shared background music is still there
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.scene << (c.toparents ? " to parents" : " to puzzle"); }

class VersionLeaving : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(VersionLeaving, TheSoundsOnTheWayOutByVersion) {
    const LeaveCase& c = GetParam();
    TitleGame g(version(c.scene));
    g.handlersattached();
    ASSERT_TRUE(g.audio().isPlaying(kMusic));
    const title::testaccess s = g.state();
    eng::testaudio::clear(g.audio());
    if (c.toparents) g.hold(407, 278, 101);
    else g.tap(100, 161);
    ASSERT_TRUE(s.left);
    std::vector<std::string> calls;
    for (const eng::testaudio::Call& call : eng::testaudio::calls(g.audio()))
        if (call.what != "play") calls.push_back(call.what + (call.file.empty() ? "" : " " + call.file));
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(s.titlemusic, nullptr) << "the version's own stream is let go";
    g.advance(1100);
    EXPECT_EQ(g.audio().isPlaying(kMusic), c.musicplays);
    EXPECT_EQ(g.ctx().backgroundMusic != nullptr, c.sharedmusickept);
}

INSTANTIATE_TEST_SUITE_P(
    ByVersion, VersionLeaving,
    ::testing::Values(
        LeaveCase{"title", false, {"fadeout ocean.mp3", "dispose button.wav"}, false, true},
        LeaveCase{"title", true, {"dispose button.wav"}, true, true},
        LeaveCase{"titlesounds", false, {"fadeout ocean.mp3", "dispose button.wav"}, false, false},
        // Its own stream plays on into the parents' section although the scene let it go.
        LeaveCase{"titlesounds", true, {"dispose button.wav"}, true, false},
        LeaveCase{"titlesounds2", false, {"stopall", "dispose ocean.mp3", "dispose button.wav"}, false, true},
        LeaveCase{"titlesounds2", true, {"stopall", "dispose ocean.mp3", "dispose button.wav"}, false, true}));

struct LinkCase {
    const char* scene;
    const char* store;
    double pickedad;
    std::string url;    // empty: none
    std::string popup;  // empty: none
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.scene << " " << c.store << " pickedad " << c.pickedad;
}

class VersionLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(VersionLinks, TheBannerHoldOpensByVersionStoreAndLaunch) {
    const LinkCase& c = GetParam();
    TitleSetup setup = version(c.scene, [&c](eng::Box& b) { b.set("pickedad", c.pickedad); });
    setup.store = c.store;
    TitleGame g(setup);
    g.handlersattached();
    g.hold(253, 275, 101);
    const eng::Device& device = g.engine().device();
    EXPECT_EQ(device.openedURLs(), c.url.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.url});
    EXPECT_EQ(device.storePopups(),
              c.popup.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.popup});
    // Whatever it opens, the gate is back at rest and the scene stays.
    EXPECT_EQ(g.state().adgate.count, 0);
    EXPECT_FALSE(g.state().listenforad.added());
    EXPECT_FLOAT_EQ(g.state().bannerpicture->alpha, 1);
    EXPECT_FALSE(g.state().left);
}

const std::string kPublisherSearch = "market://search?q=pub:Tamsel+Brevick";
const std::string kOtherGame = "market://details?id=" + std::string(app::config::otherGamePackageIdentifier);
const std::string kSamsung = "samsungapps://SellerDetail/" + std::string(app::config::samsungSellerIdentifier);
const std::string kApple = std::string(app::config::appleMoreAppsShortLink);
const std::string kNookAd3 = std::string(app::config::nookProductNumbers[1]);  // the parents' "ad3pic2.png"
const std::string kNookAd1 = std::string(app::config::nookProductNumbers[0]);  // the parents' "ad1pic2.png"

INSTANTIATE_TEST_SUITE_P(
    ByVersionStoreAndLaunch, VersionLinks,
    ::testing::Values(LinkCase{"title", "google", 1, kOtherGame, ""},
                      LinkCase{"titlesounds", "google", 1, kPublisherSearch, ""},
                      LinkCase{"titlesounds2", "google", 5, kPublisherSearch, ""},
                      LinkCase{"title", "nook", 1, "", ""},
                      LinkCase{"titlesounds", "nook", 1, "", kNookAd3},
                      LinkCase{"titlesounds", "nook", 2, "", kNookAd1},
                      LinkCase{"titlesounds", "nook", 3, "", ""},
                      LinkCase{"titlesounds2", "nook", 1, "", kNookAd3},
                      LinkCase{"titlesounds2", "nook", 2, "", kNookAd1},
                      LinkCase{"titlesounds2", "nook", 5, "", ""},
                      LinkCase{"title", "windows", 1, "zune:search?keyword=Tamsel Brevick&contenttype=app", ""},
                      LinkCase{"titlesounds", "windows", 1, "", ""},
                      LinkCase{"titlesounds2", "samsung", 1, kSamsung, ""},
                      LinkCase{"titlesounds", "apple", 1, kApple, ""}));

TEST(VersionBackKey, OnTheEarlierVersionsTheBackKeyIsConsumedAndNothingHappens) {
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        TitleGame g(version(scene));
        app::installBackKey(g.ctx());
        g.handlersattached();
        EXPECT_TRUE(g.engine().key("back", eng::KeyPhase::Down));
        g.frames(20);
        const bool title = scene == "title";
        EXPECT_EQ(eng::testalerts::shown(g.engine()).size(), title ? 1u : 0u) << "the exit alert only on the title";
        EXPECT_FALSE(g.engine().scenes().isChanging());
        EXPECT_FALSE(g.state().left);
        EXPECT_TRUE(g.built.empty());
    }
}

TEST(VersionRegistration, EachVersionIsAsceneOfItsOwnThatNoSceneChangeReaches) {
    testsupport::TestGame game;
    game.launchToTitle();
    eng::SceneManager& scenes = game.engine().scenes();
    for (const char* name : {"title", "titlesounds", "titlesounds2"}) EXPECT_TRUE(scenes.hasScene(name)) << name;
    EXPECT_EQ(scenes.currentName(), "title");
}

// After the earlier version has let the shared music go, a puzzle completed
// later plays nothing and goes on celebrating.
TEST(VersionFaults, APuzzleCompletedAfterTheEarlierVersionPlaysNothingAndGoesOn) {
    TitleGame g(version("titlesounds"));
    static puzzle::scenedefinition completed = *puzzles::finddefinition("puzzle1");
    completed.skippuzzle = true;  // complete as soon as it is built
    app::AppContext& ctx = g.ctx();
    g.engine().scenes().registerScene("puzzle1",
                                      [&ctx] { return std::make_unique<puzzle::PuzzleScene>(ctx, completed); });
    g.handlersattached();
    eng::testaudio::clear(g.audio());
    g.tap(100, 161);  // puzzle1 is built at once, and completes as it is built
    ASSERT_EQ(ctx.backgroundMusic, nullptr);
    g.advance(1100);
    auto* scene = dynamic_cast<puzzle::PuzzleScene*>(g.engine().scenes().current());
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(puzzle::testaccess(*scene).celebrating);
    for (const eng::testaudio::Call& call : g.calls("play"))
        EXPECT_NE(call.channel, kMusic) << "nothing plays on the music channel";
    g.advance(3000);
    EXPECT_TRUE(puzzle::testaccess(*scene).celebrating);
}

// On an earlier version the back key raises the flag that puzzles watch, which
// the title itself ignores. A thumbnail tapped within those 350 ms opens a puzzle
// that sees the flag while it is still fading in and leaves at once; its ask for
// the title, which comes while that crossfade still runs, waits for the crossfade
// to end instead of being dropped, so the child is not left on an emptied puzzle.
TEST(VersionFaults, APuzzleLeftDuringItsOwnCrossfadeInStillBringsTheTitle) {
    TitleGame g(version("titlesounds"));
    app::AppContext& ctx = g.ctx();
    static const puzzle::scenedefinition scene1 = *puzzles::finddefinition("puzzle1");
    g.engine().scenes().registerScene("puzzle1", [&ctx] { return std::make_unique<puzzle::PuzzleScene>(ctx, scene1); });
    app::installBackKey(ctx);
    g.handlersattached();
    EXPECT_TRUE(g.engine().key("back", eng::KeyPhase::Down));
    g.frames(2);
    g.tap(100, 161);
    g.frames(1);
    ASSERT_EQ(g.engine().scenes().currentName(), "puzzle1");
    ASSERT_TRUE(g.engine().scenes().isChanging());
    g.advance(1000 + 1000 + 200);  // the crossfade in, then the one back
    EXPECT_EQ(g.engine().scenes().currentName(), "title");
    EXPECT_FALSE(g.engine().scenes().isChanging());
}

}  // namespace
