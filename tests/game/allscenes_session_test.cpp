// The driver program run on docs/allscenes.txt, as a person would run it: one
// session that opens every scene of the strip from the title's thumbnail in
// turn, carries its nine pieces onto their places, lets the live scene play and
// goes back to the title. It ends well and prints no warning.
#include "support/game_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

#if defined(DRIVER_PROGRAM) && defined(SESSIONS_DIR)

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(AllScenesSession, EveryThumbnailLeadsToItsPuzzleWhichIsCompletedAndLeftWithoutAWarning) {
    testsupport::TempDir dir;
    const fs::path log = dir.path() / "session.log", out = dir.path() / "out.txt", err = dir.path() / "err.txt";
    const std::string command = std::string("'") + DRIVER_PROGRAM + "' --log '" + log.string() + "' '" +
                                SESSIONS_DIR + "/allscenes.txt' >'" + out.string() + "' 2>'" + err.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << slurp(err);
    const std::string errors = slurp(err);
    EXPECT_EQ(errors.find("warning"), std::string::npos) << errors;
    EXPECT_EQ(errors, "");

    // Each scene in turn: asked for from the title, completed (its applause),
    // then the title asked for again.
    const std::string text = slurp(log);
    size_t at = text.find("scene-request \"title\"");
    ASSERT_NE(at, std::string::npos);
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE("puzzle" + std::to_string(n));
        for (const std::string& step : {"scene-request \"puzzle" + std::to_string(n) + "\"",
                                        std::string("file=\"applause.wav\" loops=0"),
                                        std::string("scene-request \"title\"")}) {
            const size_t found = text.find(step, at);
            ASSERT_NE(found, std::string::npos) << "no " << step << " after offset " << at;
            at = found + step.size();
        }
    }
    EXPECT_EQ(text.find("dropped"), std::string::npos) << "no scene request was dropped";
}

#endif

}  // namespace
