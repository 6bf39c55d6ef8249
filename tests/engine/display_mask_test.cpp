// Masks: where they sit on an object, that they scale and turn with it, that each
// masked image is baked once, and that touches on masked-out parts pass through.
#include "display_test_support.hpp"

#include <eng/input.hpp>

using namespace displaytest;

namespace {

// A white disc on black: the mask of a round piece.
void writeDisc(const std::filesystem::path& path, int size) {
    writePng(path, size, size, [size](int x, int y) {
        float dx = x + 0.5f - size / 2.0f, dy = y + 0.5f - size / 2.0f;
        return dx * dx + dy * dy <= (size / 2.0f) * (size / 2.0f) ? kWhite : kBlack;
    });
}

}  // namespace

TEST(DisplayMask, TheMaskSitsAtTheCentrePlusItsOffsetAndFollowsTheObject) {
    DisplayHost host;
    eng::Engine& e = host.engine();
    writeSolid(host.assets() / "red.png", 40, 40, kRed);
    writeSolid(host.assets() / "square.png", 20, 20, kWhite);
    eng::Image* img = e.newImage(nullptr, "red.png", 40, 40);
    img->anchorX = img->anchorY = 0;
    img->x = img->y = 100;
    img->setMask(e.loadMask("square.png"));
    img->maskX = 5;
    // Visible: local x 15..35, y 10..30.
    EXPECT_TRUE(near(host.pixel(113, 120), kBlack));
    EXPECT_TRUE(near(host.pixelOfLastFrame(116, 120), kRed));
    EXPECT_TRUE(near(host.pixelOfLastFrame(134, 120), kRed));
    EXPECT_TRUE(near(host.pixelOfLastFrame(136, 120), kBlack));
    EXPECT_TRUE(near(host.pixelOfLastFrame(125, 108), kBlack));

    // Scaled by 2 about the top-left corner: visible stage x 130..170, y 120..160.
    img->xScale = img->yScale = 2;
    EXPECT_TRUE(near(host.pixel(128, 140), kBlack));
    EXPECT_TRUE(near(host.pixelOfLastFrame(132, 140), kRed));
    EXPECT_TRUE(near(host.pixelOfLastFrame(168, 158), kRed));
    EXPECT_TRUE(near(host.pixelOfLastFrame(172, 140), kBlack));

    // Turned 90 degrees about the top-left corner: (lx, ly) -> (100 - 2 ly, 100 + 2 lx).
    img->rotation = 90;
    EXPECT_TRUE(near(host.pixel(60, 140), kRed));   // ly 20, lx 20
    EXPECT_TRUE(near(host.pixelOfLastFrame(60, 125), kBlack));  // lx 12.5: left of the mask
    EXPECT_TRUE(near(host.pixelOfLastFrame(85, 140), kBlack));  // ly 7.5: above the mask
}

TEST(DisplayMask, EachMaskedImageIsBakedOnce) {
    DisplayHost host;
    eng::Engine& e = host.engine();
    writePng(host.assets() / "pic.png", 32, 32, [](int x, int) { return Rgba{x * 8, 0, 0, 255}; });
    writeDisc(host.assets() / "disc.png", 16);
    eng::Image* img = e.newImage(nullptr, "pic.png", 32, 32);
    img->setMask(e.loadMask("disc.png"));
    const eng::TextureRef first = img->maskedTexture();
    ASSERT_TRUE(first);
    host.pixel(0, 0);
    host.pixel(0, 0);
    img->x = 50;
    img->rotation = 30;
    host.pixel(0, 0);
    EXPECT_EQ(img->maskedTexture(), first);

    // The baked copy is cut to the disc (with a pixel of margin), opaque at its
    // centre and clear in its corners, outside the disc.
    const eng::PixelBuffer* px = first->pixels();
    ASSERT_NE(px, nullptr);
    EXPECT_LE(px->width(), 18);
    EXPECT_LE(px->height(), 18);
    auto alphaAt = [](const eng::PixelBuffer* p, int x, int y) { return p->row(y)[x * 4 + 3]; };
    EXPECT_EQ(alphaAt(px, px->width() / 2, px->height() / 2), 255);
    EXPECT_EQ(alphaAt(px, 0, 0), 0);
    EXPECT_EQ(alphaAt(px, px->width() - 1, px->height() - 1), 0);

    // A new offset or a new mask bakes again; on the stage the disc moves with it.
    img->x = 16;
    img->y = 16;
    img->rotation = 0;
    img->anchorX = img->anchorY = 0.5f;
    EXPECT_GT(host.pixel(16, 22).r, 100);  // local (16, 22): inside the disc (rows 8..23)
    img->maskY = 4;
    const eng::TextureRef moved = img->maskedTexture();
    EXPECT_NE(moved, first);
    EXPECT_GT(host.pixel(16, 26).r, 100);  // the disc now covers rows 12..27
    EXPECT_TRUE(near(host.pixelOfLastFrame(16, 10), kBlack));
    img->setMask(nullptr);
    EXPECT_FALSE(img->maskedTexture());
}

TEST(DisplayMask, ATouchOnAMaskedOutCornerReachesTheObjectBelow) {
    DisplayHost host;
    eng::Engine& e = host.engine();
    writeSolid(host.assets() / "piece.png", 60, 60, kRed);
    writeDisc(host.assets() / "round.png", 60);
    std::vector<std::string> hits;
    eng::Rect* below = e.newRect(nullptr, 100, 100, {0, 0, 1, 1});
    below->x = below->y = 100;
    below->addTouch([&](eng::TouchEvent& ev) {
        if (ev.phase == eng::TouchPhase::Began) hits.push_back("below");
        return true;
    });
    eng::Image* piece = e.newImage(nullptr, "piece.png", 60, 60);
    piece->x = piece->y = 100;
    piece->setMask(e.loadMask("round.png"));
    piece->isHitTestMasked = true;
    piece->addTouch([&](eng::TouchEvent& ev) {
        if (ev.phase == eng::TouchPhase::Began) hits.push_back("piece");
        return true;
    });

    EXPECT_TRUE(piece->hitTest({100, 100}));
    EXPECT_FALSE(piece->hitTest({73, 73}));  // the corner of its box, outside the disc
    host.tap(100, 100);
    host.tap(73, 73);
    EXPECT_EQ(hits, (std::vector<std::string>{"piece", "below"}));

    // The limit goes with the mask's offset and the object's transform.
    piece->maskX = 20;
    EXPECT_FALSE(piece->hitTest({75, 100}));
    EXPECT_TRUE(piece->hitTest({125, 100}));
    piece->xScale = -1;  // mirrored: the disc moves to the other side
    EXPECT_TRUE(piece->hitTest({75, 100}));
    EXPECT_FALSE(piece->hitTest({125, 100}));

    // Without the limit the whole box counts.
    piece->isHitTestMasked = false;
    EXPECT_TRUE(piece->hitTest({73, 73}));
}
