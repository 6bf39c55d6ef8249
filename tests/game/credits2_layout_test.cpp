// The parents' section as it is built: places and sizes by language and
// store, the z-order, the hidden pictures, the ship and the texts on the stage.
#include "credits2_fixture.hpp"
#include "scenes/shared/textfit.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>

#include <eng/display.hpp>

#include <cmath>
#include <ostream>

namespace {

using creditstest::CreditsGame;
using creditstest::CreditsSetup;

float fontsize(eng::Node& n) { return static_cast<eng::Text&>(n).style().size; }
bool istext(eng::Node& n) { return dynamic_cast<eng::Text*>(&n) != nullptr; }

struct LayoutCase {
    const char* language;
    const char* store;
    float ratey;         // the rate button's centre (x is 253 in every build)
    float ratesize;      // the rate text's font size; 0: the English image
    float backy;         // the back button's y (x 38)
    float webalpha;
    float moretamsel, textObject3, webbutton;  // font sizes
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << testsupport::textName(c.language) << '_' << c.store;
}

class SectionLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SectionLayout, PlacesAndSizesByLanguageAndStore) {
    const LayoutCase c = GetParam();
    CreditsGame g(CreditsSetup{.language = c.language, .store = c.store});

    eng::Node& rate = g.at("ratebutton");
    EXPECT_FLOAT_EQ(rate.x, 253);
    EXPECT_FLOAT_EQ(rate.y, c.ratey);
    if (c.ratesize == 0) {
        ASSERT_FALSE(istext(rate));
        EXPECT_FLOAT_EQ(rate.contentWidth() * rate.xScale, 337.25f);
        EXPECT_FLOAT_EQ(rate.contentHeight() * rate.yScale, 55.1f);
    } else {
        ASSERT_TRUE(istext(rate));
        EXPECT_FLOAT_EQ(fontsize(rate), c.ratesize);
        EXPECT_FLOAT_EQ(rate.xScale, 1);
        EXPECT_EQ(static_cast<eng::Text&>(rate).text(), g.ctx().tr("Please Rate this App"));
    }

    eng::Node& back = g.at("back");
    EXPECT_FLOAT_EQ(back.x, 38);
    EXPECT_FLOAT_EQ(back.y, c.backy);
    EXPECT_FLOAT_EQ(back.xScale, 1);

    // The two texts over the banner move with `textfactor`; the web text and
    // the credit lines do not.
    EXPECT_FLOAT_EQ(g.at("moretamsel").y, 135);
    EXPECT_FLOAT_EQ(g.at("textObject3").y, 174);
    EXPECT_FLOAT_EQ(g.at("webbutton").y, 220);
    EXPECT_FLOAT_EQ(g.at("webbutton").alpha, c.webalpha);
    // The two links on the plate at the language's size where their words fit
    // their room there (12 and 24 units in from the plate's ends, about their
    // centre); where they would not, shrunk the least, so their letters then
    // nearly fill that room (the text-fit walk checks that they keep inside it).
    const scenes::stagebox plate = scenes::boxof(g.at("morebanner"));
    struct OnPlate {
        const char* name;
        float size, inset;
    };
    for (const OnPlate& t : {OnPlate{"moretamsel", c.moretamsel, 12}, OnPlate{"textObject3", c.textObject3, 24}}) {
        auto& text = static_cast<eng::Text&>(g.at(t.name));
        const float room = 2 * std::min(text.x - plate.x0 - t.inset, plate.x1 - t.inset - text.x);
        EXPECT_LE(text.style().size, t.size) << t.name;
        if (text.style().size < t.size) {
            EXPECT_GT(scenes::inkof(text).width(), room * 0.95f) << t.name;
        }
    }
    EXPECT_FLOAT_EQ(fontsize(g.at("webbutton")), c.webbutton);
    // The credit lines share one size: 16, or smaller in the scripts whose
    // letters would reach into the next line at 16 (the text-fit walk checks
    // that they no longer do).
    const float credits = fontsize(g.at("producedline"));
    for (const char* line : {"illustratedline", "fullcreditsline"}) EXPECT_FLOAT_EQ(fontsize(g.at(line)), credits) << line;
    const std::string_view tall[] = {"ru", "ar", "ja", "ko", "zh-Hans", "zh-Hant"};
    if (std::find(std::begin(tall), std::end(tall), c.language) == std::end(tall)) EXPECT_FLOAT_EQ(credits, 16);
    else EXPECT_LT(credits, 16);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SectionLayout,
    ::testing::Values(
        // English: the rate image, drawn at 0.95 of 355 x 58.
        LayoutCase{"en", "google", 85, 0, 155, 1, 22, 22, 22},
        LayoutCase{"en", "amazon", 85, 0, 155, 1, 22, 22, 22},
        LayoutCase{"en", "samsung", 85, 0, 155, 1, 22, 22, 22},
        LayoutCase{"en", "apple", 85, 0, 155, 1, 22, 22, 22},
        LayoutCase{"en", "windows", 85, 0, 155, 1, 22, 22, 22},
        // Nook: the rate button 60 units higher, back one unit higher.
        LayoutCase{"en", "nook", 25, 0, 154, 1, 22, 22, 22},
        // Another store: no web text, back as on Nook, the rate button as on Google.
        LayoutCase{"en", "other", 85, 0, 154, 0, 22, 22, 22},
        LayoutCase{"fr", "nook", 25, 26, 154, 1, 19, 22, 22},
        // "ru" takes the smallest sizes; "da" and "ar" keep every default.
        LayoutCase{"ru", "google", 85, 18, 155, 1, 16, 18, 13},
        LayoutCase{"da", "google", 85, 32, 155, 1, 22, 22, 22},
        LayoutCase{"ar", "other", 85, 32, 154, 0, 22, 22, 22},
        LayoutCase{"ja", "google", 85, 24, 155, 1, 18, 22, 15},
        LayoutCase{"de", "google", 85, 26, 155, 1, 22, 22, 19},
        LayoutCase{"it", "samsung", 85, 24, 155, 1, 22, 22, 22},
        LayoutCase{"fi", "amazon", 85, 32, 155, 1, 20, 22, 18},
        LayoutCase{"ko", "windows", 85, 26, 155, 1, 22, 22, 18},
        LayoutCase{"pt", "apple", 85, 26, 155, 1, 20, 22, 22},
        LayoutCase{"zh-Hans", "google", 85, 32, 155, 1, 19, 22, 22},
        LayoutCase{"zh-Hant", "google", 85, 32, 155, 1, 19, 22, 22},
        LayoutCase{"es", "google", 85, 26, 155, 1, 19, 22, 22},
        LayoutCase{"sv", "google", 85, 26, 155, 1, 22, 22, 22},
        LayoutCase{"nb", "google", 85, 26, 155, 1, 22, 22, 22},
        LayoutCase{"nl", "google", 85, 26, 155, 1, 22, 22, 22}));

TEST(SectionLayout, TwentyThreeObjectsWithBackOnTop) {
    for (const std::string& store : creditstest::kStores) {
        SCOPED_TRACE(store);
        CreditsGame g(CreditsSetup{.store = store});
        EXPECT_EQ(g.order(), creditstest::kZOrder);
    }
}

TEST(SectionLayout, NoPictureIsVisibleAfterTheBuild) {
    for (const std::string& store : creditstest::kStores) {
        SCOPED_TRACE(store);
        CreditsGame g(CreditsSetup{.store = store});
        g.frames(30);
        for (int k = 1; k <= 6; ++k) EXPECT_FLOAT_EQ(g.at("tamsel" + std::to_string(k)).alpha, 0) << k;
    }
}

TEST(SectionLayout, PicturesAndBannerInTheirPlaces) {
    CreditsGame g;
    const float places[6][2] = {{38, 83}, {138, 83}, {238, 83}, {338, 83}, {438, 83}, {458, 160}};
    for (int k = 1; k <= 6; ++k) {
        eng::Node& p = g.at("tamsel" + std::to_string(k));
        EXPECT_FLOAT_EQ(p.x, places[k - 1][0]) << k;
        EXPECT_FLOAT_EQ(p.y, places[k - 1][1]) << k;
        EXPECT_FLOAT_EQ(p.xScale, 0.8f) << k;
        EXPECT_FLOAT_EQ(p.contentWidth(), 105) << k;
        EXPECT_FLOAT_EQ(p.contentHeight(), 88) << k;
    }
    eng::Node& banner = g.at("morebanner");
    EXPECT_FLOAT_EQ(banner.x, 244);
    EXPECT_FLOAT_EQ(banner.y, 156);
    EXPECT_FLOAT_EQ(banner.contentWidth(), 345);
    // The full-bleed background covers the stage and its margins.
    eng::Node& bg = g.at("titlepage");
    EXPECT_FLOAT_EQ(bg.x, -106.5f);
    EXPECT_FLOAT_EQ(bg.y, -20);
    EXPECT_FLOAT_EQ(bg.anchorX, 0);
    EXPECT_FLOAT_EQ(bg.contentWidth(), 693);
}

// The ship of every visit starts at its place, however far it drifted before,
// with its three flags playing "red", and the waves stretched to 750.
TEST(SectionLayout, EveryVisitBuildsTheShipAfresh) {
    CreditsGame g;
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        EXPECT_FLOAT_EQ(g.at("heroship.hull").x, 161);
        EXPECT_FLOAT_EQ(g.at("heroship.hull").y, 193);
        EXPECT_FLOAT_EQ(g.at("heroship.hull").xScale, 0.63f);
        EXPECT_NEAR(g.at("heroship.sails").y, 124.33f, 1e-3);
        const float flags[3][2] = {{74.69f, 79.6f}, {132.65f, 56.29f}, {197.54f, 82.75f}};
        for (int f = 1; f <= 3; ++f) {
            auto& flag = static_cast<eng::Sprite&>(g.at("heroship.flag" + std::to_string(f)));
            EXPECT_NEAR(flag.x, flags[f - 1][0], 1e-3);
            EXPECT_NEAR(flag.y, flags[f - 1][1], 1e-3);
            EXPECT_EQ(flag.sequence().name, "red");
            EXPECT_TRUE(flag.isPlaying());
        }
        EXPECT_FLOAT_EQ(g.at("wave3").xScale, 1.25f);
        EXPECT_FLOAT_EQ(g.at("wave3b").xScale, 1.25f);
        // Twenty seconds of drift, then the way back and in again.
        g.advance(20000);
        EXPECT_NEAR(g.at("heroship.hull").x, 161 + 0.05f * 600, 0.5f);
        g.backattached();
        g.tap("back");
        g.advance(1200);
        ASSERT_EQ(g.current(), "title");
        g.advance(500);
        g.open("credits2");
    }
}

// 0.05 a frame for every part, without bound; a full rock of 4400 ms brings
// every part back to the y it started at.
TEST(SectionLayout, TheShipDriftsAndBobsOnItsWaves) {
    CreditsGame g;
    const char* parts[] = {"heroship.hull", "heroship.sails", "heroship.flag1", "heroship.flag2", "heroship.flag3"};
    float x0[5], y0[5];
    for (int i = 0; i < 5; ++i) {
        x0[i] = g.at(parts[i]).x;
        y0[i] = g.at(parts[i]).y;
    }
    const float wave3y = g.at("wave3").y, wave3by = g.at("wave3b").y;
    g.advance(2200);
    // After the upward half: the ship and wave3 up, wave3b down.
    EXPECT_NEAR(g.at("heroship.hull").y, 193 - 5, 0.01);
    EXPECT_NEAR(g.at("wave3").y, wave3y - 4, 0.01);
    EXPECT_NEAR(g.at("wave3b").y, wave3by + 3.5f, 0.01);
    g.advance(2200);
    const double frames = static_cast<double>(g.engine().now() - g.builtat) / g.engine().frameMs();
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(g.at(parts[i]).y, y0[i], 0.01) << parts[i];
        EXPECT_NEAR(g.at(parts[i]).x, x0[i] + 0.05 * frames, 0.06) << parts[i];
    }
    EXPECT_NEAR(g.at("wave3").y, wave3y, 0.01);
    EXPECT_FLOAT_EQ(g.at("wave3").x, 239);
}

// Every text of the section stays on the stage in every language, and the two
// texts over the banner stay within its width.
TEST(SectionLayout, TextsFitInEveryLanguage) {
    for (const char* language : {"en", "fr", "it", "de", "es", "pt", "zh-Hans", "zh-Hant", "ja", "ko", "sv", "da",
                                 "nl", "nb", "fi", "ru", "ar"}) {
        SCOPED_TRACE(language);
        CreditsGame g(CreditsSetup{.language = language});
        for (const char* name : {"webbutton", "ratebutton", "producedline", "illustratedline", "fullcreditsline"}) {
            eng::Node& t = g.at(name);
            const float half = t.contentWidth() * std::fabs(t.xScale) / 2;
            EXPECT_GE(t.x - half, 0) << name;
            EXPECT_LE(t.x + half, 480) << name;
        }
        for (const char* name : {"moretamsel", "textObject3"})
            EXPECT_LE(g.at(name).contentWidth(), 345) << name;
    }
}

}  // namespace

namespace {

// A table that lacks a text shows the English one in its place.
TEST(SectionLayout, AMissingTranslationShowsTheEnglishText) {
    const text::TranslationTable partial = {
        {"More apps from Tamsel Brevick", {{"en", "More apps from Tamsel Brevick"}, {"fr", "Plus d'apps"}}},
    };
    CreditsGame g(CreditsSetup{.language = "fr"});
    g.ctx().translations = &partial;
    g.advance(1500);
    g.open("credits2presound");
    auto words = [&](const char* name) { return static_cast<eng::Text&>(g.at(name)).text(); };
    EXPECT_EQ(words("moretamsel"), "Plus d'apps");
    EXPECT_EQ(words("textObject3"), "More art from Pelvra Quondrel");
    EXPECT_EQ(words("ratebutton"), "Please Rate this App") << "the text, at the French size";
    EXPECT_FLOAT_EQ(static_cast<eng::Text&>(g.at("ratebutton")).style().size, 26);
    EXPECT_EQ(words("fullcreditsline"), text::fullCreditsKey());
}

}  // namespace
