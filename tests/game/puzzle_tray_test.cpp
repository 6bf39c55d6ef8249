// The tray: the first deal, the refill after a snap and the re-deal, over plain
// display objects and scripted or seeded draws.
#include "puzzle_fixture.hpp"
#include "scenes/puzzle/tray.hpp"

#include <eng/display.hpp>
#include <eng/engine.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

using puzzle::Draw;
using puzzle::kTraySlots;
using puzzle::PieceFlags;
using puzzle::PieceList;
using puzzle::Tray;

// n bare display objects standing in for the pieces, all visible at (0, 0) as
// the cutting leaves them.
class TrayTest : public ::testing::Test {
protected:
    void make(int n) {
        n_ = n;
        tray_ = Tray(n);
        owned_.clear();
        pieces_.fill(nullptr);
        placed_.fill(false);
        placedcount_ = 0;
        for (int k = 1; k <= n; ++k) {
            owned_.push_back(std::make_unique<eng::Node>(engine_));
            pieces_[k] = owned_.back().get();
        }
    }
    // Snaps piece k: what the drag does before it asks for a refill.
    int snap(const Draw& draw, int k) {
        placed_[k] = true;
        ++placedcount_;
        return tray_.refillslot(draw, pieces_, placedcount_, tray_.homex(k), tray_.homey(k));
    }
    // The pieces dealt and not placed.
    std::vector<int> dealtunplaced() const {
        std::vector<int> out;
        for (int k = 1; k <= n_; ++k)
            if (tray_.picked(k) && !placed_[k]) out.push_back(k);
        return out;
    }
    bool undealtleft() const {
        for (int k = 1; k <= n_; ++k)
            if (!tray_.picked(k) && !placed_[k]) return true;
        return false;
    }
    // Every dealt unplaced piece shows at its own slot's position (or gliding to
    // it, which these tests never leave it doing); every undealt one is hidden at (0, 0).
    void expectconsistent() const {
        std::set<std::pair<float, float>> homes;
        for (int k = 1; k <= n_; ++k) {
            if (placed_[k]) continue;
            SCOPED_TRACE(k);
            if (tray_.picked(k)) {
                EXPECT_TRUE(pieces_[k]->isVisible);
                EXPECT_TRUE(homes.insert({tray_.homex(k), tray_.homey(k)}).second) << "two pieces share a slot";
                bool isslot = false;
                for (const auto& slot : kTraySlots) isslot |= slot.x == tray_.homex(k) && slot.y == tray_.homey(k);
                EXPECT_TRUE(isslot);
            } else {
                EXPECT_FALSE(pieces_[k]->isVisible);
                EXPECT_EQ(tray_.homex(k), 0);
                EXPECT_EQ(tray_.homey(k), 0);
            }
        }
    }

    eng::Engine engine_{eng::HostConfig{}};
    int n_ = 0;
    Tray tray_;
    std::vector<std::unique_ptr<eng::Node>> owned_;
    PieceList pieces_{};
    PieceFlags placed_{};
    int placedcount_ = 0;
};

const Draw kLowest = [](int lo, int) { return lo; };
const Draw kHighest = [](int, int hi) { return hi; };

TEST_F(TrayTest, FirstDealFillsSlotsInOrderAndHidesTheRest) {
    struct Case {
        int n, dealt;
    };
    for (Case c : {Case{9, 9}, Case{12, 12}, Case{16, 12}, Case{20, 12}, Case{24, 12}}) {
        SCOPED_TRACE(c.n);
        make(c.n);
        // Always the last of the undealt pieces: piece n goes to slot 1, n-1 to slot 2 ...
        tray_.firstdeal(kHighest, pieces_);
        EXPECT_EQ(tray_.drawncount(), c.dealt);
        for (int slot = 1; slot <= c.dealt; ++slot) {
            const int k = c.n + 1 - slot;
            EXPECT_TRUE(tray_.picked(k));
            EXPECT_EQ(pieces_[k]->x, kTraySlots[slot - 1].x);
            EXPECT_EQ(pieces_[k]->y, kTraySlots[slot - 1].y);
        }
        for (int slot = 1; slot <= 12; ++slot) EXPECT_EQ(tray_.slottaken(slot), slot <= c.dealt);
        for (int k = 1; k <= c.n - c.dealt; ++k) {
            EXPECT_FALSE(pieces_[k]->isVisible);
            EXPECT_EQ(pieces_[k]->x, 0);
            EXPECT_EQ(pieces_[k]->y, 0);
        }
        expectconsistent();
    }
}

TEST_F(TrayTest, SameSeedSameDeal) {
    auto deal = [&](unsigned seed) {
        std::mt19937 g(seed);
        Draw draw = [&g](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
        make(24);
        tray_.firstdeal(draw, pieces_);
        std::vector<float> homes;
        for (int k = 1; k <= 24; ++k) homes.push_back(tray_.homex(k) * 1000 + tray_.homey(k));
        return homes;
    };
    EXPECT_EQ(deal(1700000000), deal(1700000000));
    EXPECT_NE(deal(1700000000), deal(1700000001));
}

TEST_F(TrayTest, TwentyFourPiecesAllDealtAfterTwelveSnapsAndThirteenthRefillsNothing) {
    make(24);
    tray_.firstdeal(kLowest, pieces_);  // pieces 1..12 in slots 1..12
    for (int i = 1; i <= 12; ++i) {
        const int k = dealtunplaced().front();
        const float hx = tray_.homex(k), hy = tray_.homey(k);
        const int refilled = snap(kLowest, k);
        ASSERT_NE(refilled, 0) << "snap " << i;
        // Shown at the freed slot at once: no glide.
        EXPECT_TRUE(pieces_[refilled]->isVisible);
        EXPECT_EQ(pieces_[refilled]->x, hx);
        EXPECT_EQ(pieces_[refilled]->y, hy);
        EXPECT_EQ(tray_.homex(refilled), hx);
        expectconsistent();
    }
    EXPECT_FALSE(undealtleft());
    const int k = dealtunplaced().front();
    const float hx = tray_.homex(k), hy = tray_.homey(k);
    EXPECT_EQ(snap(kLowest, k), 0);
    for (int j : dealtunplaced()) EXPECT_FALSE(tray_.homex(j) == hx && tray_.homey(j) == hy);
    EXPECT_EQ(dealtunplaced().size(), 11u);
}

TEST_F(TrayTest, RefillFromDrawnNumberNWrapsToPieceOne) {
    make(16);
    tray_.firstdeal(kHighest, pieces_);  // 16..5 dealt, 1..4 undealt
    ASSERT_TRUE(tray_.picked(16));
    ASSERT_FALSE(tray_.picked(1));
    const float hx = tray_.homex(16), hy = tray_.homey(16);
    // The draw is n (16): piece 16 is picked, so the scan goes on at piece 1.
    EXPECT_EQ(snap([](int, int hi) { return hi; }, 16), 1);
    EXPECT_EQ(pieces_[1]->x, hx);
    EXPECT_EQ(pieces_[1]->y, hy);
    EXPECT_TRUE(pieces_[1]->isVisible);
    // The scan stops at the first undealt piece at or after the draw: from 3, piece 3.
    EXPECT_EQ(snap([](int, int) { return 3; }, 15), 3);
}

TEST_F(TrayTest, RedealWithThirteenUnplacedOfSixteen) {
    make(16);
    tray_.firstdeal(kLowest, pieces_);  // 1..12 dealt, 13..16 hidden
    for (int k : {1, 2, 3}) snap(kLowest, k);  // refills 13, 14, 15 into slots 1..3
    ASSERT_EQ(placedcount_, 3);
    // Placed pieces lie on the board somewhere; the re-deal must leave them.
    for (int k : {1, 2, 3}) pieces_[k]->x = 100.0f + k, pieces_[k]->y = 7;
    ASSERT_FALSE(tray_.picked(16));
    // A piece lying off its slot (a miss still gliding home) moves at once.
    pieces_[5]->x = 300;
    // Always the last undealt: 16, 15, ..., 5 into slots 1..12; piece 4 hidden.
    EXPECT_TRUE(tray_.randomizetray(kHighest, pieces_, placed_));
    for (int slot = 1; slot <= 12; ++slot) {
        const int k = 17 - slot;
        EXPECT_EQ(pieces_[k]->x, kTraySlots[slot - 1].x);
        EXPECT_EQ(pieces_[k]->y, kTraySlots[slot - 1].y);
        EXPECT_TRUE(pieces_[k]->isVisible);
    }
    EXPECT_FALSE(pieces_[4]->isVisible);  // was showing in slot 4, now hidden at (0, 0)
    EXPECT_EQ(pieces_[4]->x, 0);
    EXPECT_EQ(pieces_[4]->y, 0);
    for (int k : {1, 2, 3}) {
        EXPECT_TRUE(tray_.picked(k));
        EXPECT_EQ(pieces_[k]->x, 100.0f + k);
        EXPECT_EQ(pieces_[k]->y, 7);
    }
    expectconsistent();

    // With the fourth placed (12 unplaced) the re-deal does nothing.
    snap(kLowest, 16);
    std::vector<std::pair<float, float>> before;
    for (int k = 1; k <= 16; ++k) before.push_back({pieces_[k]->x, pieces_[k]->y});
    EXPECT_FALSE(tray_.randomizetray(kHighest, pieces_, placed_));
    for (int k = 1; k <= 16; ++k) EXPECT_EQ(before[k - 1], std::make_pair(pieces_[k]->x, pieces_[k]->y));
}

TEST_F(TrayTest, NineAndTwelveNeverRefillOrRedeal) {
    for (int n : {9, 12}) {
        SCOPED_TRACE(n);
        make(n);
        tray_.firstdeal(kLowest, pieces_);
        EXPECT_FALSE(undealtleft());
        EXPECT_FALSE(tray_.randomizetray(kLowest, pieces_, placed_));
        EXPECT_EQ(snap(kLowest, 1), 0);
    }
}

// While any piece is undealt, exactly twelve unplaced pieces are dealt, each in
// its own slot, over random snaps and re-deals.
TEST_F(TrayTest, TwelveDealtWhileAnyUndealtOverRandomPlay) {
    std::mt19937 g(12345);
    Draw draw = [&g](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
    for (int run = 0; run < 300; ++run) {
        const int n = std::array{16, 20, 24}[run % 3];
        SCOPED_TRACE(testing::Message() << "run " << run << " n " << n);
        make(n);
        tray_.firstdeal(draw, pieces_);
        while (placedcount_ < n) {
            if (undealtleft()) {
                ASSERT_EQ(dealtunplaced().size(), 12u);
            }
            expectconsistent();
            if (std::uniform_int_distribution<int>(1, 4)(g) == 1) {
                const bool acted = tray_.randomizetray(draw, pieces_, placed_);
                EXPECT_EQ(acted, n - placedcount_ > 12);
                continue;
            }
            std::vector<int> candidates = dealtunplaced();
            ASSERT_FALSE(candidates.empty());
            snap(draw, candidates[std::uniform_int_distribution<size_t>(0, candidates.size() - 1)(g)]);
        }
    }
}

// A built scene deals exactly what the generator seeded with the build's clock
// second gives after two discarded draws: nothing else draws before the deal.
TEST(PuzzleSceneDeal, DependsOnlyOnCountAndClockSecond) {
    for (int n : {9, 16, 24}) {
        for (std::int64_t clock : {1700000000LL, 1700000001LL}) {
            SCOPED_TRACE(testing::Message() << n << " pieces at " << clock);
            puzzletest::PuzzleGame game(puzzletest::SceneSetup{.pieces = n, .clock = clock});
            std::mt19937 g(static_cast<std::uint32_t>(clock));
            g.discard(2);
            Tray expected(n);
            expected.filltray([&g](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); });
            for (int k = 1; k <= n; ++k) {
                EXPECT_EQ(game.scene().tray().picked(k), expected.picked(k)) << k;
                EXPECT_EQ(game.piece(k)->x, expected.picked(k) ? expected.homex(k) : 0) << k;
                EXPECT_EQ(game.piece(k)->y, expected.picked(k) ? expected.homey(k) : 0) << k;
                EXPECT_EQ(game.piece(k)->isVisible, expected.picked(k)) << k;
            }
        }
    }
}

}  // namespace
