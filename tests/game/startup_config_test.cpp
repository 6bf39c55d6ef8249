// The configuration the game asks of the engine, and the command line shared by
// the window program and the headless driver.
#include "app/cli.hpp"
#include "app/config.hpp"
#include "support/game_fixture.hpp"

#include <eng/assets.hpp>

namespace {

// The division is done in double, so the expected frame is 33.33 ms; an integer 1000 / fps would
// give 33 and fail. The second check pins the 30 itself, because the first would hold for whatever
// rate both sides agreed on.
TEST(StartupConfig, EngineRunsAtThirtyFramesPerSecond) {
    testsupport::TestGame t;
    EXPECT_DOUBLE_EQ(t.make().engine().frameMs(), 1000.0 / app::config::fps);
    EXPECT_EQ(app::config::fps, 30);
}

TEST(StartupConfig, PortraitContentIsTheLandscapeStage) {
    EXPECT_EQ(app::config::stageWidth, 480);
    EXPECT_EQ(app::config::stageHeight, 320);
    // Compares areas, 480 * 320 = 153600, so it holds for the stage turned on its side but does
    // not by itself fix which side is which.
    EXPECT_EQ(app::config::contentWidth * app::config::contentHeight,
              app::config::stageWidth * app::config::stageHeight);
}

TEST(StartupConfig, TheGameGivesTheEngineItsNamesStageAndMusicChannel) {
    eng::HostConfig given;
    given.title = "A window";
    const eng::HostConfig host = app::config::hostConfig(given);
    EXPECT_EQ(host.title, "A window") << "a title the host chose stays";
    // An empty title is what lets the game's own name in; the other fields are set whatever the
    // host passed.
    EXPECT_EQ(app::config::hostConfig({}).title, "Skallowin");
    EXPECT_EQ(host.appName, "Skallowin");
    EXPECT_EQ(host.envPrefix, "SKALLOWIN");
    EXPECT_EQ(host.stageWidth, app::config::stageWidth);
    EXPECT_EQ(host.stageHeight, app::config::stageHeight);
    EXPECT_EQ(host.reservedChannel, app::config::musicChannel);
    EXPECT_EQ(app::config::musicChannel, 11);
    // A game runs on that configuration: 960 x 640 pixels show the stage at two
    // pixels a unit.
    testsupport::TestGame t;
    // The scale is stage units per pixel, 480 / 960 = 0.5, the inverse of the two pixels a unit.
    EXPECT_FLOAT_EQ(t.make().engine().contentScale(), 0.5f);
    EXPECT_EQ(t.engine().config().reservedChannel, 11);
}

// Needs imageSuffixes in rising order of threshold, since each entry is checked against the suffix
// of the one before it. Below the first threshold no suffix is expected.
TEST(StartupConfig, EnginePicksDenserArtFromTheConfiguredThresholds) {
    std::string below = "";
    for (const auto& s : app::config::imageSuffixes) {
        EXPECT_EQ(eng::Assets::densitySuffixFor(s.minPixelsPerUnit), s.suffix);
        // A threshold belongs to its own suffix, and a hundredth under it still gets the previous
        // one. Two thresholds closer than 0.01 would break this check.
        EXPECT_EQ(eng::Assets::densitySuffixFor(s.minPixelsPerUnit - 0.01f), below);
        below = std::string(s.suffix);
    }
}

struct LocaleCase {
    const char* code;
    const char* language;
};

// The language is what stands before the first underscore, so "zh_Hans_CN" gives "zh", while a
// hyphen does not split and "pt-BR" stays whole. The identifier is the code unchanged, and an
// empty code gives two empty strings.
TEST(StartupCommandLine, LocaleCodeGivesLanguageAndIdentifier) {
    for (const LocaleCase& c : {LocaleCase{"fr", "fr"}, LocaleCase{"fr_CA", "fr"},
                                LocaleCase{"zh_Hans_CN", "zh"}, LocaleCase{"pt-BR", "pt-BR"},
                                LocaleCase{"", ""}}) {
        const app::Locale locale = app::localeFromCode(c.code);
        EXPECT_EQ(locale.language, c.language) << c.code;
        EXPECT_EQ(locale.identifier, c.code);
    }
}

app::CommandLine parse(std::vector<std::string> args, bool script) {
    // Has to come before the pointers are taken: inserting moves the strings and would leave
    // earlier pointers dangling. args is a copy, so it can be changed here and outlives the call
    // to the parser.
    args.insert(args.begin(), "program");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return app::parseCommandLine(static_cast<int>(argv.size()), argv.data(), script);
}

TEST(StartupCommandLine, OptionsFillTheHostConfiguration) {
    const auto cl = parse({"--assets", "/a", "--data", "/d", "--locale", "de_AT", "session.txt"}, true);
    EXPECT_EQ(cl.error, "");
    EXPECT_EQ(cl.host.assetDir, "/a");
    EXPECT_EQ(cl.host.dataDir, "/d");
    EXPECT_EQ(cl.host.localeLanguage, "de");
    EXPECT_EQ(cl.host.localeIdentifier, "de_AT");
    EXPECT_EQ(cl.script, "session.txt");
}

TEST(StartupCommandLine, BadCommandLinesSayWhy) {
    EXPECT_NE(parse({"--data"}, false).error, "");
    EXPECT_NE(parse({"--fast"}, false).error, "");
    EXPECT_NE(parse({"session.txt"}, false).error, "") << "the window program takes no script";
    EXPECT_NE(parse({}, true).error, "") << "the driver needs a script";
    EXPECT_NE(parse({"a.txt", "b.txt"}, true).error, "");
    // Help is asked for without a script, which would otherwise be an error for the driver.
    EXPECT_TRUE(parse({"--help"}, true).help);
    EXPECT_EQ(parse({"--help"}, true).error, "");
}

}  // namespace

// The screen size in pixels, so that the driver can run at "@4x" (1920 x 1280).
TEST(StartupCommandLine, SizeSetsTheScreenInPixels) {
    const auto ok = parse({"--size", "1920x1280", "session.txt"}, true);
    EXPECT_EQ(ok.error, "");
    EXPECT_EQ(ok.host.windowWidth, 1920);
    EXPECT_EQ(ok.host.windowHeight, 1280);
    // Height missing, both forms of a lacking side, a zero width, a third number, a width too
    // large, a negative one and plain letters. The script is given each time and the message must
    // name "--size", so no other complaint can make the check pass.
    for (const char* bad : {"1920", "1920x", "x1280", "0x10", "1920x1280x2", "99999x10", "-5x10", "axb"}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(parse({"--size", bad, "session.txt"}, true).error.find("--size"), std::string::npos);
    }
}
