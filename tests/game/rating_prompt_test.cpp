// The rating prompt over many launches: the counter file "rating.data", the
// answers, the rate link of each store, and damaged or unreadable files.
#include "app/config.hpp"
#include "app/main.hpp"
#include "app/rating.hpp"
#include "support/game_fixture.hpp"

#include <eng/device.hpp>
#include <eng/testalerts.hpp>

#include <filesystem>

namespace {

using testsupport::TestGame;

// One launch up to the title; returns whether the prompt was shown.
bool launchOnce(TestGame& t) {
    // Needs a game that is closed or not yet launched, and leaves it running, so the caller can
    // press a button or read the file and must then close it before the next call.
    t.launch();
    t.advanceTo(app::finishSplashAt + 100);
    // The title is compared in the game's current language, so the helper also works under a
    // French locale. Alerts of earlier launches must be gone from this list, or launch 5 of
    // RateThisApp would still count as prompted.
    for (const auto& shown : eng::testalerts::shown(t.engine()))
        if (shown.title == t.ctx().tr("Enjoying Saltwillow?")) return true;
    return false;
}

// Both vectors run in step: index 0 belongs to launch 1, index 7 to launch 8.
struct EightLaunches {
    const char* name;
    int answer;                      // button pressed whenever the prompt shows; 0: left unanswered
    std::vector<bool> prompted;      // launches 1 to 8
    std::vector<std::string> file;   // "rating.data" after each launch
};

// GoogleTest finds this overload by argument-dependent lookup and prints the run's name in
// failures instead of a dump of the struct's bytes.
void PrintTo(const EightLaunches& run, std::ostream* os) { *os << run.name; }

// A launch that finds 0, 1 or 2 adds one, and one that finds 3 prompts and leaves the file alone
// until a button is pressed. Remind Me Later writes 0, so after the prompt at launch 4 the count
// climbs 1, 2, 3 again and launch 8 prompts. The other two buttons write 10, which ends both
// counting and prompting.
const EightLaunches kRuns[] = {
    {"Unanswered", 0,
     {false, false, false, true, true, true, true, true},
     {"1", "2", "3", "3", "3", "3", "3", "3"}},
    {"RateThisApp", 1,
     {false, false, false, true, false, false, false, false},
     {"1", "2", "3", "10", "10", "10", "10", "10"}},
    {"RemindMeLater", 2,
     {false, false, false, true, false, false, false, true},
     {"1", "2", "3", "0", "1", "2", "3", "0"}},
    {"NoThanks", 3,
     {false, false, false, true, false, false, false, false},
     {"1", "2", "3", "10", "10", "10", "10", "10"}},
};

class RatingCounter : public ::testing::TestWithParam<EightLaunches> {};

// One TestGame serves all eight launches, because the count has to survive in its documents folder
// from one close to the next launch.
TEST_P(RatingCounter, OverEightLaunches) {
    const EightLaunches& run = GetParam();
    TestGame t;
    std::vector<bool> prompted;
    std::vector<std::string> file;
    for (int launch = 1; launch <= 8; ++launch) {
        const bool shown = launchOnce(t);
        prompted.push_back(shown);
        if (shown) {
            // The title is asked for at once, while the prompt is on show.
            EXPECT_TRUE(t.engine().scenes().isLoaded("title")) << "launch " << launch;
            if (run.answer != 0) eng::testalerts::press(t.engine(), run.answer);
            t.advance(100);
        }
        // Read after the answer has had time to be handled and before the close. A file that is
        // absent appears as "missing" in the comparison.
        file.push_back(t.readDocument(app::ratingFile).value_or("missing"));
        t.close();
    }
    EXPECT_EQ(prompted, run.prompted);
    EXPECT_EQ(file, run.file);
}

INSTANTIATE_TEST_SUITE_P(Answers, RatingCounter, ::testing::ValuesIn(kRuns));

// The first launch counts as usual, but the second turns 1 into 10, the value a final answer
// leaves, so the count never gets to 3.
TEST(RatingCounterOtherStore, StopsAtTheSecondLaunchAndNeverPrompts) {
    TestGame t(testsupport::GameSetup().withStore("other"));
    std::vector<std::string> file;
    for (int launch = 1; launch <= 8; ++launch) {
        EXPECT_FALSE(launchOnce(t)) << "launch " << launch;
        file.push_back(t.readDocument(app::ratingFile).value_or("missing"));
        t.close();
    }
    EXPECT_EQ(file, (std::vector<std::string>{"1", "10", "10", "10", "10", "10", "10", "10"}));
}

TEST(RatingPrompt, ShownInTheChosenLanguage) {
    TestGame t(testsupport::GameSetup().withLocale("fr_FR"));
    // Starting at 3 makes the very first launch prompt, without three launches to count up.
    t.writeDocument(app::ratingFile, "3");
    ASSERT_TRUE(launchOnce(t));
    const auto& shown = eng::testalerts::shown(t.engine()).back();
    const app::AppContext& ctx = t.ctx();
    EXPECT_EQ(shown.title, text::translate(*ctx.translations, "Enjoying Saltwillow?", "fr"));
    // Guards the check above: if the lookup merely gave back its English key, both sides there
    // would agree and prove nothing.
    EXPECT_NE(shown.title, "Enjoying Saltwillow?");
    EXPECT_EQ(shown.message,
              text::translate(*ctx.translations,
                              "Please support us and encourage continued updates by rating it on the app store",
                              "fr"));
    // The order matters, since press() takes the button's position counted from 1: 1 rates, 2
    // postpones, 3 declines.
    EXPECT_EQ(shown.buttons, (std::vector<std::string>{ctx.tr("Rate This App"), ctx.tr("Remind Me Later"),
                                                       ctx.tr("No, Thanks")}));
}

// "Rate This App" on each store's build: the link opened, if any.
struct RateCase {
    const char* store;
    std::string link;  // "" when nothing opens
};

void PrintTo(const RateCase& c, std::ostream* os) { *os << c.store; }

// Must stay above kRateCases: objects in one source file are initialized from top to bottom, and
// the links there are built from this string.
const std::string kPackage(app::config::packageIdentifier);

const RateCase kRateCases[] = {
    {"google", "market://details?id=" + kPackage},
    {"samsung", "samsungapps://ProductDetail/" + kPackage},
    {"windows", "zune:reviewapp?appid=app" + std::string(app::config::windowsAppIdentifier)},
    {"amazon", "http://" + std::string(app::config::amazonHost) + "/gp/mas/dl/android?p=" + kPackage},
    {"apple", std::string(app::config::appleRateShortLink)},
    {"nook", ""},
    {"other", ""},
};

class RateLink : public ::testing::TestWithParam<RateCase> {};

TEST_P(RateLink, RateThisAppOpensTheStorePage) {
    const RateCase& c = GetParam();
    TestGame t(testsupport::GameSetup().withStore(c.store));
    // Writing 3 skips the counting, so the prompt appears even for "other", whose own launches
    // would go from 1 straight to 10.
    t.writeDocument(app::ratingFile, "3");
    ASSERT_TRUE(launchOnce(t));
    eng::testalerts::press(t.engine(), 1);
    t.advance(100);
    // The answer is recorded as final for every store, whether or not a link opens.
    EXPECT_EQ(t.readDocument(app::ratingFile), "10");
    const auto& opened = t.engine().device().openedURLs();
    if (c.link.empty()) {
        EXPECT_TRUE(opened.empty());
    } else {
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], c.link);
    }
    // Asks the link function directly as well, so the table is checked both through the button and
    // without it.
    EXPECT_EQ(app::rateLink(testsupport::storeNamed(c.store)), c.link);
}

INSTANTIATE_TEST_SUITE_P(Stores, RateLink, ::testing::ValuesIn(kRateCases));

TEST(RateLinkOrder, FirstStoreInTheChainWins) {
    // With more than one flag set (never so in a build) the chain's order decides.
    app::StoreSelector s;
    // Flags are only added from here on, so each step shows the new one beating those already set:
    // windows over amazon, then other, samsung and google in turn.
    s.amazonapp = s.windowsapp = true;
    // rfind with position 0 can match only at the very start, which makes it a prefix test.
    EXPECT_EQ(app::rateLink(s).rfind("zune:", 0), 0u);
    s.otherapp = true;
    EXPECT_EQ(app::rateLink(s), "");
    s.samsungapp = true;
    EXPECT_EQ(app::rateLink(s).rfind("samsungapps:", 0), 0u);
    s.googleapp = true;
    EXPECT_EQ(app::rateLink(s).rfind("market:", 0), 0u);
}

TEST(RatingFile, MissingFileIsCreatedAndCountsAsZero) {
    TestGame t;
    ASSERT_FALSE(t.readDocument(app::ratingFile));
    EXPECT_FALSE(launchOnce(t));
    EXPECT_EQ(t.readDocument(app::ratingFile), "1");
}

struct DamagedContents {
    const char* name;
    std::string contents;
};

void PrintTo(const DamagedContents& d, std::ostream* os) { *os << d.name; }

class DamagedRatingFile : public ::testing::TestWithParam<DamagedContents> {};

// Five launches are enough to expose a count that silently restarted from zero, as that would
// prompt at the fourth.
TEST_P(DamagedRatingFile, EndsThePromptAndIsLeftAsItIs) {
    const std::string& contents = GetParam().contents;
    TestGame t;
    t.writeDocument(app::ratingFile, contents);
    for (int launch = 1; launch <= 5; ++launch) {
        EXPECT_FALSE(launchOnce(t)) << "launch " << launch;
        EXPECT_EQ(t.engine().scenes().currentName(), "title");
        t.close();
    }
    EXPECT_EQ(t.readDocument(app::ratingFile), contents);
}

// Only the exact text counts: "3\n" is not taken for 3, and "4" does not pass as three or more.
// The contents with NUL bytes are given an explicit length, because a plain literal would end at
// the first NUL and "3\0" would become a valid "3".
INSTANTIATE_TEST_SUITE_P(Contents, DamagedRatingFile,
                         ::testing::Values(DamagedContents{"Empty", ""}, DamagedContents{"Four", "4"},
                                           DamagedContents{"ThreeNewline", "3\n"},
                                           DamagedContents{"SpaceZero", " 0"},
                                           DamagedContents{"TenCrLf", "10\r\n"},
                                           DamagedContents{"MinusOne", "-1"},
                                           DamagedContents{"Word", "three"},
                                           DamagedContents{"ThreeNul", std::string("3\0", 2)},
                                           DamagedContents{"Binary", std::string("\xff\xfe\x00\x01", 4)},
                                           DamagedContents{"MegabyteOfThrees", std::string(1 << 20, '3')}));

TEST(RatingFile, UnreadableFileIsLeftAloneAndTheGameGoesOn) {
    TestGame t;
    // A folder where the file should be: it exists but cannot be read as text.
    const auto path = t.documentsDir() / app::ratingFile;
    std::filesystem::create_directory(path);
    std::filesystem::create_directory(path / "keep");
    EXPECT_FALSE(launchOnce(t));
    t.advanceTo(TestGame::titleShownAt);
    EXPECT_EQ(t.engine().scenes().currentName(), "title");
    // The inner folder shows that the outer one was neither replaced by a file nor deleted and
    // made anew.
    EXPECT_TRUE(std::filesystem::is_directory(path / "keep"));
}

}  // namespace
