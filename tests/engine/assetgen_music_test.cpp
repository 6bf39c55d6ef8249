// The generated music as the engine decodes it: exactly one loop, sample for
// sample (the LAME tag's delay and padding are cut), and no silent stretch or
// step where the loop joins itself.
#include "assetgen/gen/audio.hpp"
#include "support/engine_fixture.hpp"

#include <eng/testaudio.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

class GeneratedMusic : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(TEST_ASSET_DIR) / "ocean.mp3"))
            GTEST_SKIP() << "no generated assets at " << TEST_ASSET_DIR;
        eng::SoundRef music = host->audio().loadStream("ocean.mp3");
        ASSERT_TRUE(music);
        decoded = eng::testaudio::decoded(host->audio(), music);
        ASSERT_EQ(decoded.channels, 2);
        ASSERT_EQ(decoded.rate, gen::kMusicRate);
    }

    // Root mean square of frames [from, from + count) of the looping music, both
    // channels; from may run past the end (the next pass).
    double rms(size_t from, size_t count) const {
        double sum = 0;
        for (size_t i = from; i < from + count; ++i)
            for (int c = 0; c < 2; ++c) {
                const double v = sample(i, c);
                sum += v * v;
            }
        return std::sqrt(sum / (2.0 * count));
    }
    double sample(size_t frame, int channel) const {
        return decoded.samples[(frame % decoded.frames()) * 2 + static_cast<size_t>(channel)];
    }

    enginetest::HeadlessEngine host;
    eng::testaudio::DecodedSound decoded;
};

TEST_F(GeneratedMusic, DecodesToExactlyOneLoop) {
    EXPECT_EQ(decoded.frames(), gen::kMusicFrames)
        << "the encoder's delay and padding must be cut: a longer loop starts or ends in silence";
}

TEST_F(GeneratedMusic, LoopJoinsWithoutASilentStretchOrAStep) {
    const size_t n = decoded.frames();
    const size_t window = gen::kMusicRate / 200;  // 5 ms
    const double whole = rms(0, n);
    ASSERT_GT(whole, 0.01);
    // From 200 ms before the join to 200 ms after it, every 5 ms carries sound.
    const size_t span = gen::kMusicRate / 5;
    for (size_t at = n - span; at < n + span; at += window)
        EXPECT_GT(rms(at, window), 0.2 * whole)
            << "near silence " << (static_cast<double>(at) - static_cast<double>(n)) * 1000 / gen::kMusicRate
            << " ms from the join";
    // The step from the last sample to the first is no larger than the steps
    // around it.
    double largest = 0;
    for (size_t i = n - span; i < n + span; ++i)
        if (i != n - 1)
            for (int c = 0; c < 2; ++c) largest = std::max(largest, std::abs(sample(i + 1, c) - sample(i, c)));
    for (int c = 0; c < 2; ++c)
        EXPECT_LE(std::abs(sample(0, c) - sample(n - 1, c)), largest) << "channel " << c;
}

}  // namespace
