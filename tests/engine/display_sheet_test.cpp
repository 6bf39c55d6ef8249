// Image sheets and sprites: trimmed frames in their source box, rectangles mapped
// onto denser art, frames that reach past the picture, sprite sequences.
#include "display_test_support.hpp"

using namespace displaytest;

namespace {

// Art whose pixel colour tells where in sheet units it lies: red = 4 x, green = 4 y;
// blue tells the density (0 plain, 255 for the "@2x" file at twice the pixels).
void writeCoordinateArt(DisplayHost& host, const std::string& name, bool dense) {
    auto paint = [](int x, int y, int b) { return Rgba{x * 4, y * 4, b, 255}; };
    if (!dense) {
        writePng(host.assets() / (name + ".png"), 64, 64, [&](int x, int y) { return paint(x, y, 0); });
    } else {
        writePng(host.assets() / (name + "@2x.png"), 128, 128, [&](int x, int y) { return paint(x / 2, y / 2, 255); });
    }
}

eng::SheetDefinition trimmedSheet() {
    eng::SheetDefinition def;
    eng::SheetFrame f;
    f.x = 10;
    f.y = 20;
    f.width = 8;
    f.height = 4;
    f.trimmed = true;
    f.sourceX = 5;
    f.sourceY = 6;
    f.sourceWidth = 30;
    f.sourceHeight = 20;
    def.frames.push_back(f);
    def.sheetContentWidth = def.sheetContentHeight = 64;
    return def;
}

}  // namespace

TEST(DisplaySheet, TrimmedFramesShowInTheirSourceBox) {
    struct Case {
        int windowW, windowH;
        bool dense;
    } cases[] = {{480, 320, false}, {960, 640, true}};
    for (const Case& c : cases) {
        DisplayHost host(c.windowW, c.windowH);
        eng::Engine& e = host.engine();
        writeCoordinateArt(host, "art", false);
        if (c.dense) writeCoordinateArt(host, "art", true);
        eng::ImageSheetRef sheet = e.newImageSheet("art.png", trimmedSheet());
        EXPECT_FLOAT_EQ(sheet->ratioX, c.dense ? 2 : 1);
        eng::Image* img = e.newImage(nullptr, sheet, 1);
        EXPECT_FLOAT_EQ(img->contentWidth(), 30);
        EXPECT_FLOAT_EQ(img->contentHeight(), 20);
        img->anchorX = img->anchorY = 0;
        img->x = 100;
        img->y = 100;
        const int k = c.windowW / 480;  // device pixels per unit
        // The rectangle stands at (105, 106) .. (113, 110) and shows sheet units (10..18, 20..24).
        Rgba inside = host.pixel((105 + 2) * k + k / 2, (106 + 1) * k + k / 2);
        EXPECT_TRUE(near(inside, {(10 + 2) * 4, (20 + 1) * 4, c.dense ? 255 : 0}, 8)) << inside;
        EXPECT_TRUE(near(host.pixelOfLastFrame(104 * k, 107 * k), kBlack));
        EXPECT_TRUE(near(host.pixelOfLastFrame(114 * k, 107 * k), kBlack));
        // The box (not just the rectangle) takes touches.
        EXPECT_TRUE(img->hitTest({101, 101}));
        EXPECT_TRUE(img->hitTest({129, 119}));
    }
}

TEST(DisplaySheet, FramesPastThePictureAreDrawnUnstretched) {
    DisplayHost host;
    eng::Engine& e = host.engine();
    writeCoordinateArt(host, "pic", false);
    eng::SheetDefinition def;
    def.frames.push_back({0, 48, 32, 32});   // the lower half lies below the picture
    def.frames.push_back({56, 0, 16, 16});   // half past the right edge
    def.frames.push_back({70, 70, 10, 10});  // entirely outside
    def.sheetContentWidth = def.sheetContentHeight = 64;
    eng::ImageSheetRef sheet = e.newImageSheet("pic.png", def);

    eng::Image* low = e.newImage(nullptr, sheet, 1);
    EXPECT_FLOAT_EQ(low->contentHeight(), 32);
    low->anchorX = low->anchorY = 0;
    low->x = 100;
    low->y = 100;
    // Row 56 of the art shows 8 units down; below 16 units nothing.
    EXPECT_TRUE(near(host.pixel(104, 108), {16, 56 * 4, 0}, 8));
    EXPECT_TRUE(near(host.pixel(104, 115), {16, 63 * 4, 0}, 8));
    EXPECT_TRUE(near(host.pixel(104, 124), kBlack));

    eng::Image* right = e.newImage(nullptr, sheet, 2);
    right->anchorX = right->anchorY = 0;
    right->x = 200;
    right->y = 100;
    EXPECT_TRUE(near(host.pixel(203, 104), {59 * 4, 4 * 4, 0}, 8));
    EXPECT_TRUE(near(host.pixel(210, 104), kBlack));

    eng::Image* outside = e.newImage(nullptr, sheet, 3);
    outside->x = 300;
    outside->y = 100;
    EXPECT_FLOAT_EQ(outside->contentWidth(), 10);
    EXPECT_TRUE(near(host.pixel(300, 100), kBlack));

    // With a mask as well, nothing is read outside the picture or the mask.
    auto mask = std::make_shared<eng::MaskData>();
    mask->width = mask->height = 32;
    mask->coverage.assign(32 * 32, 255);
    low->setMask(mask);
    ASSERT_TRUE(low->maskedTexture());
    EXPECT_TRUE(near(host.pixel(104, 108), {16, 56 * 4, 0}, 8));
    EXPECT_TRUE(near(host.pixel(104, 124), kBlack));

    // Frame numbers outside the sheet show nothing and break nothing.
    eng::Image* none = e.newImage(nullptr, sheet, 4);
    EXPECT_EQ(none->contentWidth(), 0);
    host.pixel(0, 0);
}

TEST(DisplaySheet, SpritesPlayTheirSequence) {
    DisplayHost host;
    eng::Engine& e = host.engine();
    writeCoordinateArt(host, "flags", false);
    eng::SheetDefinition def;
    for (int i = 0; i < 5; ++i) def.frames.push_back({i * 8, 0, 8, 8});
    def.sheetContentWidth = def.sheetContentHeight = 64;
    eng::ImageSheetRef sheet = e.newImageSheet("flags.png", def);

    eng::Sprite* once = e.newSprite(nullptr, sheet, {"wave", {2, 3, 4}, 300, 1});
    EXPECT_EQ(once->frame(), 2);  // first frame until played
    e.advance(200);
    EXPECT_EQ(once->frame(), 2);
    once->play();
    EXPECT_TRUE(once->isPlaying());
    once->advance(100);
    EXPECT_EQ(once->frame(), 3);
    once->play();  // while running: no restart
    EXPECT_EQ(once->frame(), 3);
    once->advance(100);
    EXPECT_EQ(once->frame(), 4);
    once->advance(150);
    EXPECT_EQ(once->frame(), 4);  // holds its last frame
    EXPECT_FALSE(once->isPlaying());
    once->advance(1000);
    EXPECT_EQ(once->frame(), 4);
    once->play();  // ended: plays once more from the start
    EXPECT_EQ(once->frame(), 2);
    EXPECT_TRUE(once->isPlaying());

    // The engine advances sprites every tick.
    eng::Sprite* endless = e.newSprite(nullptr, sheet, {"tail", {1, 5}, 200, 0});
    endless->play();
    e.advance(100 + 1);
    EXPECT_EQ(endless->frame(), 5);
    e.advance(100);
    EXPECT_EQ(endless->frame(), 1);
    e.advance(10000);
    EXPECT_TRUE(endless->isPlaying());

    // A destroyed sprite leaves the engine's list.
    size_t before = e.renderer().sprites().size();
    once->removeSelf();
    EXPECT_EQ(e.renderer().sprites().size(), before - 1);
    e.advance(100);
}
