// Where the lines of a centred multi-line text stand.
#include "text/textutil.hpp"

#include "support/engine_fixture.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct LinesCase {
    int count;
    float size;
    // No value and 0 differ. A given spacing makes the pitch size/2 + spacing, while no value
    // makes it the full size: size 16 with spacing 0 gives a pitch of 8, size 12 with none gives
    // 12.
    std::optional<float> spacing;
    std::vector<float> ys;
};

TEST(CenteredLines, LinePositions) {
    // Four lines of size 10 with spacing 3 have a pitch of 10/2 + 3 = 8. In an even count the
    // first line of the lower half stands at 0, which gives -16, -8, 0, 8. Five lines of size 8
    // have a pitch of 8 around -8/4 = -2, which gives -18 to 14. A single line ignores the
    // spacing, even 30.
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
        // ASSERT, because the loop below indexes ys and lines by the positions in placed.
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

TEST(CenteredText, BuildsOneTextPerLineInOrder) {
    enginetest::HeadlessEngine host;
    const std::vector<std::string> lines = {"Puzzle", "Settings", "Three"};
    for (bool embossed : {false, true}) {
        // The empty braces pass no spacing, so the pitch is the size, 12, and the lines stand as
        // in the table's row for three lines of size 12.
        eng::Group* group = text::newCenteredMultilineText(host.engine(), lines,
                                                           "CoolveticaRg-Regular", 12, {}, embossed);
        ASSERT_NE(group, nullptr);
        // No parent is passed in, yet the group must end up on the stage.
        EXPECT_EQ(group->parent(), host->stage());
        ASSERT_EQ(group->numChildren(), lines.size());
        const float ys[] = {-15, -3, 9};
        for (size_t i = 0; i < lines.size(); ++i) {
            // Children come back as plain nodes; the cast also proves that each one is a text.
            auto* t = dynamic_cast<eng::Text*>(group->child(i));
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->text(), lines[i]);
            EXPECT_EQ(t->style().font, "CoolveticaRg-Regular");
            EXPECT_FLOAT_EQ(t->style().size, 12);
            EXPECT_EQ(t->style().embossed, embossed);
            EXPECT_FLOAT_EQ(t->anchorX, 0.5f);  // centred on x 0
            EXPECT_FLOAT_EQ(t->x, 0);
            EXPECT_FLOAT_EQ(t->y, ys[i]);
        }
        // Takes the group off the stage before the next pass builds its own; the pointer is not
        // used afterwards.
        group->removeSelf();
    }
}

TEST(CenteredText, SpacingWidensThePitch) {
    enginetest::HeadlessEngine host;
    eng::Group* group =
        text::newCenteredMultilineText(host.engine(), {"a", "b"}, "PrintBold", 20, 4.0f);
    ASSERT_EQ(group->numChildren(), 2u);
    // The pitch is 20/2 + 4 = 14, and with two lines the second stands at 0, so the first is at
    // -14.
    EXPECT_FLOAT_EQ(group->child(0)->y, -14);
    EXPECT_FLOAT_EQ(group->child(1)->y, 0);
}

TEST(CenteredText, LoopGroupVisitsMembersFrontToBackInOrder) {
    enginetest::HeadlessEngine host;
    eng::Group* group =
        text::newCenteredMultilineText(host.engine(), {"one", "two", "three"}, "PrintBold", 10);
    std::vector<std::string> seen;
    text::loopGroup(*group, [&](eng::Node& n) {
        // The unchecked cast holds because newCenteredMultilineText puts only texts into the
        // group.
        seen.push_back(static_cast<eng::Text&>(n).text());
        // Written through the reference, so the alpha check below shows that the callback gets the
        // group's own nodes.
        n.alpha = 0.25f;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "two", "three"}));
    for (size_t i = 0; i < group->numChildren(); ++i) EXPECT_FLOAT_EQ(group->child(i)->alpha, 0.25f);
    // An empty group calls nothing.
    eng::Group* empty = host->newGroup();
    int calls = 0;
    text::loopGroup(*empty, [&](eng::Node&) { ++calls; });
    EXPECT_EQ(calls, 0);
}

}  // namespace
