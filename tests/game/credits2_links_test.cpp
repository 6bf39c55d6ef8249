// The parents' section's links: the button press, what each store build opens,
// which objects take a press at all, and the pictures of the Nook build.
#include "credits2_fixture.hpp"

#include <optional>
#include <ostream>

namespace {

using creditstest::CreditsGame;
using creditstest::CreditsSetup;

constexpr const char* kProducer = "http://www.tamselbrevick.com";
constexpr const char* kIllustrator = "http://www.pelvraquondrel.com";

// ---- the press ----

struct Point {
    float dx, dy;  // from the object's centre, in halves of its unscaled size (1: on the edge)
};

struct PressCase {
    const char* name;
    const char* object;
    std::vector<Point> moves;         // after the touch-down at the centre
    std::optional<Point> end;         // released here; none: cancelled at the last point
    std::vector<float> alphas;        // the object's alpha after the touch-down and each move
    bool opens;
    float alphaafter;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class SectionPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(SectionPress, DimsOpensAndBrightens) {
    const PressCase c = GetParam();
    CreditsGame g;
    eng::Node& o = g.at(c.object);
    const float hw = o.contentWidth() / 2, hh = o.contentHeight() / 2;
    auto px = [&](Point p) { return o.x + p.dx * hw; };
    auto py = [&](Point p) { return o.y + p.dy * hh; };

    g.began(o.x, o.y);
    std::vector<float> alphas = {o.alpha};
    Point last{0, 0};
    for (Point p : c.moves) {
        g.moved(px(p), py(p));
        alphas.push_back(o.alpha);
        last = p;
    }
    EXPECT_EQ(alphas, c.alphas);
    if (c.end) g.ended(px(*c.end), py(*c.end));
    else g.cancelled(px(last), py(last));
    EXPECT_EQ(g.opened().size(), c.opens ? 1u : 0u);
    EXPECT_FLOAT_EQ(o.alpha, c.alphaafter);
    EXPECT_EQ(g.engine().focus(), nullptr) << "the touch focus is let go";
    // A release that follows, of no press that began here, opens nothing more.
    g.ended(o.x, o.y);
    EXPECT_EQ(g.opened().size(), c.opens ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SectionPress,
    ::testing::Values(
        PressCase{"tap", "webbutton", {}, Point{0, 0}, {0.5f}, true, 1},
        PressCase{"slide_off_and_on", "webbutton", {{0.5f, 0}, {0, 3}, {0.5f, 0.5f}}, Point{0, 0},
                  {0.5f, 0.5f, 1, 0.5f}, true, 1},
        PressCase{"slide_off_released_outside", "webbutton", {{0, 3}}, Point{0, 3}, {0.5f, 1}, false, 1},
        // Released outside with no move before it: brightened all the same.
        PressCase{"released_outside_without_a_move", "moretamsel", {}, Point{1.2f, 0}, {0.5f}, false, 1},
        PressCase{"released_on_the_right_edge", "textObject3", {}, Point{1, 0}, {0.5f}, true, 1},
        PressCase{"released_on_the_bottom_left_corner", "textObject3", {}, Point{-1, 1}, {0.5f}, true, 1},
        // The English rate image is drawn 337.25 wide but hit-tested on its
        // unscaled 355 x 58: 8.875 units more on each side, 1.45 above and below.
        PressCase{"rate_released_in_the_unscaled_margin", "ratebutton", {{0.97f, 0.97f}}, Point{0.97f, 0.97f},
                  {0.5f, 0.5f}, true, 1},
        PressCase{"rate_released_past_the_unscaled_box", "ratebutton", {}, Point{1.02f, 0}, {0.5f}, false, 1},
        // A cancel disarms the press and brightens the object.
        PressCase{"cancelled", "webbutton", {}, std::nullopt, {0.5f}, false, 1},
        PressCase{"cancelled_outside", "webbutton", {{0, 3}}, std::nullopt, {0.5f, 1}, false, 1}));

TEST(SectionPress, EveryPressSoundsTheButton) {
    CreditsGame g;
    for (const char* name : {"ratebutton", "webbutton", "moretamsel", "textObject3"}) g.tap(name);
    const auto plays = g.calls("play");
    ASSERT_EQ(plays.size(), 4u);
    for (const auto& p : plays) {
        EXPECT_EQ(p.file, "button.wav");
        EXPECT_NE(p.channel, app::AppContext::musicchannel);
    }
}

// ---- the links by store ----

struct LinkCase {
    const char* store;
    const char* rate;      // "" opens nothing
    const char* moreapps;  // "" opens nothing
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.store; }

class SectionLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(SectionLinks, EachTextOpensItsStoresAddress) {
    const LinkCase c = GetParam();
    CreditsGame g(CreditsSetup{.store = c.store});
    auto opens = [&](const char* name) {
        const size_t before = g.opened().size();
        g.tap(name);
        return g.opened().size() > before ? g.opened().back() : std::string();
    };
    EXPECT_EQ(opens("ratebutton"), c.rate);
    EXPECT_EQ(opens("moretamsel"), c.moreapps);
    EXPECT_EQ(opens("textObject3"), kIllustrator);
    EXPECT_EQ(opens("webbutton"), std::string(c.store) == "other" ? "" : kProducer);
    EXPECT_TRUE(g.popups().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, SectionLinks,
    ::testing::Values(
        LinkCase{"google", "market://details?id=com.tamselbrevick.skallowin", "market://search?q=pub:Tamsel+Brevick"},
        LinkCase{"samsung", "samsungapps://ProductDetail/com.tamselbrevick.skallowin",
                 "samsungapps://SellerDetail/tamselbrevick00"},
        LinkCase{"windows", "zune:reviewapp?appid=app00000000-0000-0000-0000-000000000000",
                 "zune:search?keyword=tamsel brevick&contenttype=app"},
        LinkCase{"amazon", "http://www.amazon.com/gp/mas/dl/android?p=com.tamselbrevick.skallowin",
                 "http://www.amazon.com/s/ref=bl_sr_mobile-apps?_encoding=UTF8&field-brandtextbin=Tamsel%20Brevick"
                 "&node=2350149011"},
        LinkCase{"apple", "http://bit.ly/skallowin-app", "http://bit.ly/tamselbrevick-apps"},
        // Nook and other stores show the pictures instead of the listing.
        LinkCase{"nook", "", ""}, LinkCase{"other", "", ""}));

// ---- which objects take a press ----

struct HandlerCase {
    const char* store;
    bool rate, pictures;
};

void PrintTo(const HandlerCase& c, std::ostream* os) { *os << c.store; }

class SectionHandlers : public ::testing::TestWithParam<HandlerCase> {};

TEST_P(SectionHandlers, ByStore) {
    const HandlerCase c = GetParam();
    CreditsGame g(CreditsSetup{.store = c.store});
    EXPECT_EQ(g.at("ratebutton").hasTouch(), c.rate);
    // The web text has its handler in every build, even where it is not drawn.
    EXPECT_TRUE(g.at("webbutton").hasTouch());
    EXPECT_TRUE(g.at("moretamsel").hasTouch());
    EXPECT_TRUE(g.at("textObject3").hasTouch());
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(g.at("tamsel" + std::to_string(k)).hasTouch(), c.pictures) << k;
    for (const char* still : {"titlepage", "morebanner", "producedline", "illustratedline", "fullcreditsline",
                              "heroship.hull", "wave3"})
        EXPECT_FALSE(g.at(still).hasTouch()) << still;
    // The back button's handler comes 350 ms after the build.
    g.frames(10);  // 333 ms
    EXPECT_FALSE(g.at("back").hasTouch());
    g.frames(1);  // 367 ms
    EXPECT_TRUE(g.at("back").hasTouch());
}

INSTANTIATE_TEST_SUITE_P(Table, SectionHandlers,
                         ::testing::Values(HandlerCase{"google", true, false}, HandlerCase{"amazon", true, false},
                                           HandlerCase{"samsung", true, false}, HandlerCase{"apple", true, false},
                                           HandlerCase{"windows", true, false}, HandlerCase{"nook", true, true},
                                           HandlerCase{"other", false, false}));

TEST(SectionHandlers, NookRateButtonDimsAndSoundsAndOpensNothing) {
    CreditsGame g(CreditsSetup{.store = "nook"});
    eng::Node& rate = g.at("ratebutton");
    g.began(rate.x, rate.y);
    EXPECT_FLOAT_EQ(rate.alpha, 0.5f);
    EXPECT_EQ(g.calls("play").size(), 1u);
    g.ended(rate.x, rate.y);
    EXPECT_FLOAT_EQ(rate.alpha, 1);
    EXPECT_TRUE(g.opened().empty());
}

TEST(SectionHandlers, OtherStoreRateButtonNeitherDimsNorSounds) {
    CreditsGame g(CreditsSetup{.store = "other"});
    eng::Node& rate = g.at("ratebutton");
    g.began(rate.x, rate.y);
    EXPECT_FLOAT_EQ(rate.alpha, 1);
    EXPECT_TRUE(g.calls("play").empty());
    g.ended(rate.x, rate.y);
    // Nor does the web text, which is not drawn.
    g.tap("webbutton");
    EXPECT_TRUE(g.calls("play").empty());
    EXPECT_TRUE(g.opened().empty());
}

// ---- the pictures ----

TEST(SectionPictures, NookPicturesComeWithTheMoreAppsTextAndOpenTheirPopUps) {
    CreditsGame g(CreditsSetup{.store = "nook"});
    // Before the text is tapped a touch on a picture's place reaches nothing.
    g.tap("tamsel3");
    EXPECT_TRUE(g.popups().empty());
    EXPECT_TRUE(g.calls("play").empty());

    g.tap("moretamsel");
    EXPECT_TRUE(g.opened().empty());
    g.advance(300);
    const float halfway = g.at("tamsel1").alpha;
    EXPECT_GT(halfway, 0.3f);
    EXPECT_LT(halfway, 0.7f);
    for (int k = 2; k <= 6; ++k) EXPECT_FLOAT_EQ(g.at("tamsel" + std::to_string(k)).alpha, halfway) << "all together";
    g.advance(400);
    for (int k = 1; k <= 6; ++k) EXPECT_FLOAT_EQ(g.at("tamsel" + std::to_string(k)).alpha, 1) << k;

    const std::vector<std::string> products = {"2940000000001", "2940000000002", "2940000000003",
                                               "2940000000004", "2940000000005", "2940000000006"};
    for (int k = 1; k <= 6; ++k) g.tap("tamsel" + std::to_string(k));
    EXPECT_EQ(g.popups(), products);
    for (int k = 1; k <= 6; ++k) EXPECT_FLOAT_EQ(g.at("tamsel" + std::to_string(k)).alpha, 1) << k;

    // A second tap on the text changes nothing that shows.
    g.tap("moretamsel");
    g.advance(100);
    for (int k = 1; k <= 6; ++k) EXPECT_FLOAT_EQ(g.at("tamsel" + std::to_string(k)).alpha, 1) << k;
    EXPECT_TRUE(g.opened().empty());
}

TEST(SectionPictures, OtherStorePicturesFadeInButDoNothing) {
    CreditsGame g(CreditsSetup{.store = "other"});
    g.tap("moretamsel");
    g.advance(700);
    for (int k = 1; k <= 6; ++k) {
        EXPECT_FLOAT_EQ(g.at("tamsel" + std::to_string(k)).alpha, 1) << k;
        g.tap("tamsel" + std::to_string(k));
    }
    EXPECT_TRUE(g.popups().empty());
    EXPECT_TRUE(g.opened().empty());
}

TEST(SectionPictures, OtherBuildsNeverShowThem) {
    CreditsGame g(CreditsSetup{.store = "google"});
    g.tap("moretamsel");
    g.advance(700);
    for (int k = 1; k <= 6; ++k) EXPECT_FLOAT_EQ(g.at("tamsel" + std::to_string(k)).alpha, 0) << k;
}

TEST(SectionPictures, LeavingWhileTheyFadeInFreezesThem) {
    CreditsGame g(CreditsSetup{.store = "nook"});
    g.backattached();
    g.tap("moretamsel");
    g.advance(200);
    g.tap("back");
    const float frozen = g.at("tamsel1").alpha;
    EXPECT_GT(frozen, 0);
    EXPECT_LT(frozen, 1);
    g.advance(800);
    EXPECT_FLOAT_EQ(g.at("tamsel1").alpha, frozen);
}

}  // namespace
