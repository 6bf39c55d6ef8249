// Decoding ahead of need: pictures and masks asked for early decode on worker
// threads; while the handle lives a later request takes the very same picture,
// already decoded, and once the handle and the objects are gone so is the art.
#include "display_test_support.hpp"

#include <eng/assets.hpp>

#include <chrono>
#include <thread>

using namespace displaytest;

namespace {

// Waits (a bounded while) for the workers to finish; never needed for the result.
void settle(const eng::ImagePrefetch& p) {
    for (int i = 0; i < 2000 && !p.ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace

TEST(DisplayPrefetch, APrefetchedPictureIsTakenAsItIs) {
    DisplayHost host(960, 640);
    eng::Engine& e = host.engine();
    writePng(host.assets() / "deco@2x.png", 200, 100, [](int x, int y) { return Rgba{x % 256, y * 2, 50, 255}; });
    writePng(host.assets() / "sheet@2x.png", 64, 64, [](int x, int) { return Rgba{200, x * 4, 0, 255}; });
    writeSolid(host.assets() / "m1.png", 40, 40, kWhite);
    eng::ImagePrefetch ahead = e.prefetchImages({"deco.png", "sheet.png", "nothere.png"}, {"m1.png"});
    EXPECT_EQ(ahead.size(), 3u);  // the missing file is left to its request, which warns
    settle(ahead);
    ASSERT_TRUE(ahead.ready());
    ASSERT_EQ(ahead.pictures().size(), 2u);

    // The requests take what was decoded: the same pictures, nothing pending.
    eng::Image* deco = e.newImage(nullptr, "deco.png", 100, 50);
    EXPECT_EQ(deco->texture(), ahead.pictures()[0]);
    EXPECT_TRUE(deco->texture()->isReady());
    eng::SheetDefinition def;
    def.frames.push_back({0, 0, 16, 16});
    def.sheetContentWidth = def.sheetContentHeight = 32;
    eng::ImageSheetRef sheet = e.newImageSheet("sheet.png", def);
    EXPECT_EQ(sheet->texture, ahead.pictures()[1]);
    eng::MaskRef mask = e.loadMask("m1.png");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->width, 40);
    deco->x = 240;
    deco->y = 160;
    EXPECT_TRUE(near(host.pixel(480, 320), {100, 100, 50}, 8));

    // With the handle and the objects gone, the picture goes too.
    const std::weak_ptr<eng::Texture> gone = ahead.pictures()[0];
    ahead.clear();
    deco->removeSelf();
    e.render();
    EXPECT_TRUE(gone.expired());
}

// Asked for before its decode ran, a picture is decoded by the one who waits.
TEST(DisplayPrefetch, APictureNotYetDecodedIsWaitedForAlone) {
    DisplayHost host(960, 640);
    eng::Engine& e = host.engine();
    std::vector<std::string> files;
    for (int i = 0; i < 12; ++i) {
        files.push_back("big" + std::to_string(i) + ".png");
        writePng(host.assets() / files.back(), 600, 400, [i](int x, int y) { return Rgba{(x + i) % 256, y % 256, i * 20, 255}; });
    }
    eng::ImagePrefetch ahead = e.prefetchImages(files);
    eng::Image* last = e.newImage(nullptr, files.back(), 300, 200);
    last->anchorX = last->anchorY = 0;
    EXPECT_TRUE(near(host.pixel(2, 2), {11, 0, 220}, 8));  // its own pixels, whatever the others do
}
