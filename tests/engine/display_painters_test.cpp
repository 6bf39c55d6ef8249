// The painting threads: every item of a round is painted once, and run()
// returns only when all of them are, whether the rounds follow one another
// closely (the threads spin for the next) or far apart (they sleep), and
// whether the items are handed out in turn or each to a thread first.
#include "../../engine/src/display/workers.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ostream>
#include <thread>
#include <vector>

namespace {

struct Rounds {
    const char* name;
    int pauseMicroseconds;  // between rounds
    int rounds;
};

void PrintTo(const Rounds& r, std::ostream* os) { *os << r.name; }

class PaintersRounds : public ::testing::TestWithParam<Rounds> {};

TEST_P(PaintersRounds, EveryItemIsPaintedOnceBeforeTheRoundReturns) {
    const Rounds& r = GetParam();
    eng::detail::Painters painters;
    const int counts[] = {1, 2, 7, 40, 333};
    for (int round = 0; round < r.rounds; ++round) {
        const int count = counts[round % 5];
        std::vector<std::atomic<int>> hits(static_cast<size_t>(count));
        std::atomic<int> done{0};
        const auto item = [&](int i) {
            // Some items take longer, so that the others finish first.
            if (i % 13 == 0) {
                volatile int spin = 0;
                for (int k = 0; k < 20000; ++k) spin = spin + k;
            }
            hits[static_cast<size_t>(i)].fetch_add(1);
            done.fetch_add(1);
        };
        // Handed out in turn, or each to a thread first: spread over them, all
        // to the calling thread, all to the last one, or most to one and the
        // rest to lanes there are no threads for.
        const int threads = painters.threads();
        std::vector<int> lanes(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const int placements[] = {i % threads, 0, threads - 1, i < count / 2 ? 1 % threads : threads + i};
            lanes[static_cast<size_t>(i)] = placements[(round / 5) % 4];
        }
        if (round % 2) painters.run(count, item);
        else painters.run(lanes, item);
        ASSERT_EQ(done.load(), count) << "round " << round;
        for (int i = 0; i < count; ++i) ASSERT_EQ(hits[static_cast<size_t>(i)].load(), 1) << "round " << round << " item " << i;
        if (r.pauseMicroseconds > 0) std::this_thread::sleep_for(std::chrono::microseconds(r.pauseMicroseconds));
    }
}

INSTANTIATE_TEST_SUITE_P(Painters, PaintersRounds,
                         ::testing::Values(Rounds{"BackToBack", 0, 2000}, Rounds{"CloseTogether", 30, 300},
                                           Rounds{"FarApart", 3000, 40}),
                         [](const ::testing::TestParamInfo<Rounds>& info) { return info.param.name; });

// Threads spinning for a round that never comes are stopped and joined.
TEST(Painters, StopWhileTheThreadsSpinForTheNextRound) {
    for (int k = 0; k < 20; ++k) {
        eng::detail::Painters painters;
        std::atomic<int> done{0};
        for (int round = 0; round < 3; ++round) painters.run(16, [&](int) { done.fetch_add(1); });
        EXPECT_EQ(done.load(), 48);
    }
}

}  // namespace
