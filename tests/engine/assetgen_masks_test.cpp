// The generated piece masks, placed the way the puzzle scene places them, must
// tile the picture: every point away from the cut curves is shown by exactly one
// piece, and on the curves the coverage of the neighbours adds up to one.
#include "assetgen/imagefile.hpp"
#include "assetgen/manifest.hpp"
#include "assetgen/piececut.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace assetgen;

namespace {

struct PlacedMask {
    eng::SheetFrame frame;  // picture units
    GreyImage mask;
    double left = 0, top = 0;  // mask's top-left corner, in pixels of the picture
};

// Loads the masks of a count at a density and places each one with its centre at
// the centre of the piece's image plus the mask offset (times the density).
std::vector<PlacedMask> loadMasks(int count, int density) {
    std::vector<PlacedMask> out;
    for (int i = 1; i <= count; ++i) {
        PlacedMask m;
        m.frame = pieceFrame(count, i);
        const std::string file = densityFileName(std::to_string(count) + "p" + std::to_string(i) + ".png", density);
        EXPECT_TRUE(readGreyPng(std::string(TEST_ASSET_DIR) + "/" + file, m.mask)) << file;
        const MaskOffset off = maskOffset(count, i);
        m.left = (m.frame.x + m.frame.width / 2.0 + off.x) * density - m.mask.width / 2.0;
        m.top = (m.frame.y + m.frame.height / 2.0 + off.y) * density - m.mask.height / 2.0;
        out.push_back(std::move(m));
    }
    return out;
}

// Coverage (0..255) of one piece at a picture pixel: nothing outside its frame,
// since the piece's image is only its frame of the picture.
int coverage(const PlacedMask& m, int px, int py, int density) {
    if (px < m.frame.x * density || px >= (m.frame.x + m.frame.width) * density) return 0;
    if (py < m.frame.y * density || py >= (m.frame.y + m.frame.height) * density) return 0;
    return m.mask.at(static_cast<int>(std::floor(px - m.left)), static_cast<int>(std::floor(py - m.top)));
}

struct Tiling {
    int count;
    int density;
};

// "9pieces_1x"
void PrintTo(const Tiling& t, std::ostream* os) { *os << t.count << "pieces_" << t.density << 'x'; }

// Every piece count at every density.
std::vector<Tiling> allTilings() {
    std::vector<Tiling> all;
    for (int count : {9, 12, 16, 20, 24})
        for (int density : {1, 2, 4}) all.push_back({count, density});
    return all;
}

class MaskTiling : public ::testing::TestWithParam<Tiling> {};

TEST_P(MaskTiling, ExactlyOnePieceShowsEveryPointAwayFromTheCuts) {
    const auto [count, density] = GetParam();
    const std::vector<PlacedMask> masks = loadMasks(count, density);
    ASSERT_EQ(masks.size(), static_cast<size_t>(count));
    int checked = 0;
    // A grid of points, off the pixel lattice so they fall inside pixels.
    for (double y = 0.37; y < kPictureHeight; y += 1.9) {
        for (double x = 0.41; x < kPictureWidth; x += 1.7) {
            if (distanceToCut(count, {x, y}) < 2.0) continue;
            const int px = static_cast<int>(x * density), py = static_cast<int>(y * density);
            int shown = 0, full = 0;
            for (const PlacedMask& m : masks) {
                const int c = coverage(m, px, py, density);
                shown += c > 0;
                full += c == 255;
            }
            ASSERT_EQ(shown, 1) << count << " pieces @" << density << "x at (" << x << ", " << y << ")";
            ASSERT_EQ(full, 1) << count << " pieces @" << density << "x at (" << x << ", " << y << ")";
            ++checked;
        }
    }
    EXPECT_GT(checked, 25000);
}

TEST_P(MaskTiling, NeighboursShareEachCurveWithoutGapOrOverlap) {
    const auto [count, density] = GetParam();
    const std::vector<PlacedMask> masks = loadMasks(count, density);
    // Every pixel of the picture: the coverages add up to a whole, within the
    // rounding of the antialiasing on the shared curves.
    for (int py = 0; py < kPictureHeight * density; ++py) {
        for (int px = 0; px < kPictureWidth * density; ++px) {
            int sum = 0;
            for (const PlacedMask& m : masks) sum += coverage(m, px, py, density);
            ASSERT_NEAR(sum, 255, 24) << count << " pieces @" << density << "x at pixel (" << px << ", " << py << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllCounts, MaskTiling, ::testing::ValuesIn(allTilings()));

TEST(PieceCut, EveryPieceWithItsTabsFitsItsFrame) {
    for (int count : pieceCounts()) {
        for (int i = 1; i <= count; ++i) {
            const eng::SheetFrame& f = pieceFrame(count, i);
            for (const Pt& p : pieceOutline(count, i)) {
                ASSERT_GE(p.x, f.x) << count << "p" << i;
                ASSERT_LE(p.x, f.x + f.width) << count << "p" << i;
                ASSERT_GE(p.y, f.y) << count << "p" << i;
                ASSERT_LE(p.y, f.y + f.height) << count << "p" << i;
            }
        }
    }
}

TEST(PieceCut, InnerEdgesCarryARealTab) {
    // A classic jigsaw edge bulges well away from the straight cut line.
    for (int count : pieceCounts()) {
        for (const Polyline& edge : innerEdges(count)) {
            const Pt a = edge.front(), b = edge.back();
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            double reach = 0;
            for (const Pt& p : edge)
                reach = std::max(reach, std::abs((b.x - a.x) * (a.y - p.y) - (a.x - p.x) * (b.y - a.y)) / len);
            EXPECT_GT(reach, 0.12 * len) << count;
            EXPECT_LT(reach, 0.4 * len) << count;
        }
    }
}

TEST(PieceCut, MaskFilesHoldTheWholePieceWithABlackBorder) {
    for (int count : pieceCounts()) {
        for (int i = 1; i <= count; ++i) {
            GreyImage mask;
            const std::string file = std::to_string(count) + "p" + std::to_string(i) + ".png";
            ASSERT_TRUE(readGreyPng(std::string(TEST_ASSET_DIR) + "/" + file, mask)) << file;
            for (int x = 0; x < mask.width; ++x) {
                ASSERT_EQ(mask.at(x, 0), 0) << file;
                ASSERT_EQ(mask.at(x, mask.height - 1), 0) << file;
            }
            for (int y = 0; y < mask.height; ++y) {
                ASSERT_EQ(mask.at(0, y), 0) << file;
                ASSERT_EQ(mask.at(mask.width - 1, y), 0) << file;
            }
            EXPECT_EQ(mask.width % 4, 0) << file;
            EXPECT_EQ(mask.height % 4, 0) << file;
        }
    }
}

}  // namespace
