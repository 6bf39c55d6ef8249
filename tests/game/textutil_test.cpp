// Where the lines of a centred multi-line text stand.
#include "text/textutil.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct LinesCase {
    int count;
    float size;
    std::optional<float> spacing;
    std::vector<float> ys;
};

TEST(CenteredLines, LinePositions) {
    const LinesCase cases[] = {
        // One line stands at 0, not at -size/4 like the middle line of an odd count.
        {1, 12, std::nullopt, {0}},
        {1, 12, 30.0f, {0}},
        // Even counts: the lower half holds one line fewer than the upper.
        {2, 12, std::nullopt, {-12, 0}},
        {4, 10, 3.0f, {-16, -8, 0, 8}},
        {6, 20, std::nullopt, {-60, -40, -20, 0, 20, 40}},
        // Odd counts centre the middle line at -size/4.
        {3, 12, std::nullopt, {-15, -3, 9}},
        {3, 16, 0.0f, {-12, -4, 4}},
        {5, 8, std::nullopt, {-18, -10, -2, 6, 14}},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " lines, size " << c.size);
        std::vector<std::string> lines;
        for (int i = 0; i < c.count; ++i) lines.push_back("line " + std::to_string(i + 1));
        const auto placed = text::layoutCenteredLines(lines, c.size, c.spacing);
        ASSERT_EQ(placed.size(), c.ys.size());
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].text, lines[i]);
            EXPECT_FLOAT_EQ(placed[i].x, 0);
            EXPECT_FLOAT_EQ(placed[i].y, c.ys[i]) << "line " << i + 1;
        }
    }
}

TEST(CenteredLines, NoLinesPlaceNothing) {
    EXPECT_TRUE(text::layoutCenteredLines({}, 12).empty());
}

}  // namespace
