// Every piece count played to the last snap by dragging each tray piece onto its place.
#include "puzzle_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using puzzletest::PuzzleGame;
using puzzletest::SceneSetup;

TEST(PuzzlePlay, EveryCountToTheLastSnap) {
    for (int n : {9, 12, 16, 20, 24}) {
        SCOPED_TRACE(n);
        PuzzleGame game(SceneSetup{.pieces = n});
        puzzle::testaccess s = game.state();
        int snaps = 0;
        while (snaps < n) {
            std::vector<int> tray = game.traypieces();
            ASSERT_FALSE(tray.empty()) << "after " << snaps << " snaps";
            // While more than twelve are unplaced the tray holds twelve.
            EXPECT_EQ(tray.size(), static_cast<size_t>(std::min(n - snaps, n == 9 ? 9 : 12)));
            const int k = tray.back();
            game.drag(k, s.targetx[k] + 3, s.targety[k] - 2);
            ASSERT_TRUE(s.pieceplaced[k]) << "piece " << k;
            EXPECT_EQ(s.pieces[k]->x, s.targetx[k]);
            EXPECT_EQ(s.pieces[k]->y, s.targety[k]);
            ++snaps;
            EXPECT_EQ(s.placedcount, snaps);
            game.frames(2);
        }
        EXPECT_TRUE(s.puzzledone);
        EXPECT_TRUE(s.celebrating);
        for (int k = 1; k <= n; ++k) EXPECT_FALSE(s.pieces[k]->isVisible);
    }
}

}  // namespace
