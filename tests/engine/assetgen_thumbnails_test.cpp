// The title's thumbnails are JPEGs, which have no transparent corners: their frame
// runs along the picture's edge, so no white corner of the card shows outside a
// rounded frame. Each corner pixel is the colour of the frame beside it.
#include <eng/assets.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#ifndef TEST_ASSET_DIR
#define TEST_ASSET_DIR ""
#endif

TEST(AssetgenThumbnails, CornersAreTheFramesColour) {
    std::vector<std::string> names = {"blankpuz"};
    for (int k = 1; k <= 12; ++k) names.push_back("puz" + std::to_string(k));
    for (const std::string& name : names)
        for (const char* density : {"", "@2x", "@4x"}) {
            const std::string file = name + density + ".jpg";
            SCOPED_TRACE(file);
            eng::PixelBuffer p = eng::Assets::decodePicture(std::string(TEST_ASSET_DIR) + "/" + file);
            ASSERT_TRUE(p) << "the generated assets are missing";
            const int w = p.width(), h = p.height();
            auto at = [&](int x, int y) { return p.row(y) + x * 4; };
            const std::uint8_t* edge = at(w / 2, 0);  // the frame, halfway along the top
            for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
                const std::uint8_t* c = at(x, y);
                EXPECT_LT(c[0] + c[1] + c[2], 3 * 235) << "a white corner at " << x << "," << y;
                for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(c[ch], edge[ch], 48) << x << "," << y;
            }
        }
}
