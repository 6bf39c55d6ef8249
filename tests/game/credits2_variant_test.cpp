// The earlier parents' section, "credits2presound": the same scene with what
// sets it apart in one table, and its own music.
#include "credits2_fixture.hpp"

#include <ostream>

namespace {

using creditstest::CreditsGame;
using creditstest::CreditsSetup;

constexpr int kMusic = app::AppContext::musicchannel;

struct Differences {
    const char* scene;
    float backgroundwidth, backgroundx;
    float wavexscale;
    bool backatbuild;       // the back button answers from the build on
    bool backkeyleaves;
    int framestotitle;      // after the back button's release, before "title" is current (0: at once)
    float backalphaafter;   // the back button after a release inside
    bool ownmusic;
};

const Differences kDifferences[] = {
    {"credits2", 693, -106.5f, 1.25f, false, true, 3, 0.5f, false},
    {"credits2presound", 600, -60, 1, true, false, 0, 1, true},
};

void PrintTo(const Differences& d, std::ostream* os) { *os << d.scene; }

class SectionVersions : public ::testing::TestWithParam<Differences> {};

TEST_P(SectionVersions, BackgroundAndWaves) {
    const Differences d = GetParam();
    CreditsGame g(CreditsSetup{.scene = d.scene});
    EXPECT_FLOAT_EQ(g.at("titlepage").contentWidth(), d.backgroundwidth);
    EXPECT_FLOAT_EQ(g.at("titlepage").x, d.backgroundx);
    EXPECT_FLOAT_EQ(g.at("titlepage").y, -20);
    EXPECT_FLOAT_EQ(g.at("wave3").xScale, d.wavexscale);
    EXPECT_FLOAT_EQ(g.at("wave3b").xScale, d.wavexscale);
    // All else is built alike.
    EXPECT_EQ(g.order(), creditstest::kZOrder);
    EXPECT_FLOAT_EQ(g.at("heroship.hull").x, 161);
    EXPECT_FLOAT_EQ(g.at("ratebutton").y, 85);
}

TEST_P(SectionVersions, TheBackButton) {
    const Differences d = GetParam();
    CreditsGame g(CreditsSetup{.scene = d.scene});
    eng::Node& back = g.at("back");
    EXPECT_EQ(back.hasTouch(), d.backatbuild);
    g.backattached();
    g.tap(back.x, back.y);
    EXPECT_FLOAT_EQ(back.alpha, d.backalphaafter);
    if (d.framestotitle > 0) {
        g.frames(d.framestotitle - 1);
        EXPECT_EQ(g.current(), d.scene);
        g.frames(1);
    }
    EXPECT_EQ(g.current(), "title");
}

TEST_P(SectionVersions, TheBackKey) {
    const Differences d = GetParam();
    CreditsGame g(CreditsSetup{.scene = d.scene});
    g.backattached();
    EXPECT_TRUE(g.back()) << "the key is the game's on Google Play builds";
    g.advance(1500);
    EXPECT_EQ(g.current(), d.backkeyleaves ? "title" : d.scene);
}

// The current version leaves the music alone; the earlier one plays its own on
// the music channel at 0.5 from 100 ms on, in place of what played there, and
// stops every sound when it leaves, storing `started` so that the title brings
// the shared music back.
TEST_P(SectionVersions, TheMusic) {
    const Differences d = GetParam();
    CreditsGame g(CreditsSetup{.scene = d.scene});
    g.advanceto(60);
    EXPECT_TRUE(g.calls("play").empty());
    g.advanceto(140);
    const auto plays = g.calls("play");
    if (d.ownmusic) {
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].file, "ocean.mp3");
        EXPECT_EQ(plays[0].channel, kMusic);
        EXPECT_EQ(plays[0].loops, -1);
        EXPECT_FLOAT_EQ(g.audio().volume(kMusic), 0.5f);
        for (int c = 1; c <= eng::Audio::kChannels; ++c)
            EXPECT_EQ(g.audio().isPlaying(c), c == kMusic) << "one music only, channel " << c;
    } else {
        EXPECT_TRUE(plays.empty());
        EXPECT_FLOAT_EQ(g.audio().volume(kMusic), 0.3f);
    }
    EXPECT_TRUE(g.audio().isPlaying(kMusic));

    g.backattached();
    g.tap("back");
    g.frames(d.framestotitle);
    ASSERT_EQ(g.current(), "title");
    EXPECT_EQ(g.calls("stopall").size(), d.ownmusic ? 1u : 0u);
    EXPECT_EQ(g.test().settings().getBool(app::settings::keys::started), std::optional<bool>(d.ownmusic));
    // The title, 100 ms after it is built, starts the shared music when
    // `started` is stored, and fades it in to 0.3; otherwise the music that
    // played goes on.
    g.advance(1200);
    EXPECT_TRUE(g.audio().isPlaying(kMusic));
    EXPECT_FLOAT_EQ(g.audio().volume(kMusic), 0.3f);
    EXPECT_EQ(g.test().settings().getBool(app::settings::keys::started), std::optional<bool>(false));
}

INSTANTIATE_TEST_SUITE_P(Table, SectionVersions, ::testing::ValuesIn(kDifferences));

// Leaving the earlier version before its music has started: it never starts,
// and the only music after it is the title's.
TEST(SectionVersions, EarlierVersionLeftWithinItsFirst100ms) {
    CreditsGame g(CreditsSetup{.scene = "credits2presound"});
    g.frames(1);
    g.tap("back");
    g.frames(1);
    ASSERT_EQ(g.current(), "title");
    g.advance(500);
    size_t onmusic = 0;
    for (const auto& p : g.calls("play")) onmusic += p.channel == kMusic;
    EXPECT_EQ(onmusic, 1u);
    EXPECT_TRUE(g.audio().isPlaying(kMusic));
}

// The earlier version has no Windows Phone forms, and its own Apple rate link.
struct LinkCase {
    const char* scene;
    const char* store;
    const char* rate;
    const char* moreapps;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << testsupport::textName(c.scene) << '_' << c.store; }

class SectionVersionLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(SectionVersionLinks, RateAndMoreApps) {
    const LinkCase c = GetParam();
    CreditsGame g(CreditsSetup{.scene = c.scene, .store = c.store});
    for (const char* name : {"ratebutton", "moretamsel"}) {
        eng::Node& o = g.at(name);
        g.began(o.x, o.y);
        EXPECT_FLOAT_EQ(o.alpha, 0.5f) << name << " dims";
        g.ended(o.x, o.y);
        EXPECT_FLOAT_EQ(o.alpha, 1) << name;
    }
    size_t sounds = 0;
    for (const auto& p : g.calls("play")) sounds += p.file == "button.wav";
    EXPECT_EQ(sounds, 2u) << "both sound";
    std::vector<std::string> expected;
    for (const char* link : {c.rate, c.moreapps})
        if (*link) expected.push_back(link);
    EXPECT_EQ(g.opened(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SectionVersionLinks,
    ::testing::Values(
        LinkCase{"credits2", "windows", "zune:reviewapp?appid=app00000000-0000-0000-0000-000000000000",
                 "zune:search?keyword=tamsel brevick&contenttype=app"},
        LinkCase{"credits2presound", "windows", "", ""},
        LinkCase{"credits2", "apple", "http://bit.ly/skallowin-app", "http://bit.ly/tamselbrevick-apps"},
        LinkCase{"credits2presound", "apple", "http://bit.ly/skallowin-rate", "http://bit.ly/tamselbrevick-apps"},
        LinkCase{"credits2presound", "google", "market://details?id=com.tamselbrevick.skallowin",
                 "market://search?q=pub:Tamsel+Brevick"}));

}  // namespace
