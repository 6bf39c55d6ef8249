// Decoding ahead of need: pictures and masks asked for early decode on worker
// threads; while the handle lives a later request takes the very same picture,
// already decoded, and once the handle and the objects are gone so is the art.
#include "display_test_support.hpp"

#include "../../engine/src/display/decode.hpp"
#include "../../engine/src/display/workers.hpp"

#include <eng/assets.hpp>

using namespace displaytest;

TEST(DisplayPrefetch, APrefetchedPictureIsTakenAsItIs) {
    DisplayHost host(960, 640);
    eng::Engine& e = host.engine();
    writePng(host.assets() / "deco@2x.png", 200, 100, [](int x, int y) { return Rgba{x % 256, y * 2, 50, 255}; });
    writePng(host.assets() / "sheet@2x.png", 64, 64, [](int x, int) { return Rgba{200, x * 4, 0, 255}; });
    writeSolid(host.assets() / "m1.png", 40, 40, kWhite);
    eng::ImagePrefetch ahead = e.prefetchImages({"deco.png", "sheet.png", "nothere.png"}, {"m1.png"});
    EXPECT_EQ(ahead.size(), 3u);  // the missing file is left to its request, which warns
    e.waitForDecodes();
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

// The decode workers' queues do not keep a decode alive: one whose requesters
// have gone is dropped with its file's bytes, while those still wanted are all
// decoded by the time waitIdle returns, however loaded the machine.
TEST(DisplayPrefetch, WorkersDropWhatNobodyWantsAndGoIdleWhenTheRestIsDecoded) {
    DisplayHost host(960, 640);
    writePng(host.assets() / "big.png", 700, 500, [](int x, int y) { return Rgba{x % 256, y % 256, 9, 255}; });
    std::string bytes;
    ASSERT_TRUE(eng::decode::readFile((host.assets() / "big.png").string(), bytes));

    eng::detail::DecodeWorkers workers;
    workers.waitIdle();  // nothing asked for yet: returns at once
    std::vector<std::shared_ptr<eng::detail::PendingPicture>> wanted;
    std::vector<std::weak_ptr<eng::detail::PendingPicture>> dropped;
    for (int i = 0; i < 24; ++i) {
        auto job = std::make_shared<eng::detail::PendingPicture>(bytes, eng::decode::Target::Colour, 0);
        workers.submit(job, i % 3 == 0);
        if (i % 2 == 0) {
            wanted.push_back(std::move(job));
        } else {
            dropped.push_back(job);
        }
    }
    workers.waitIdle();
    for (const auto& job : wanted) {
        ASSERT_TRUE(job->done());
        EXPECT_EQ(job->pixels.width(), 700);
    }
    for (const auto& job : dropped) EXPECT_TRUE(job.expired()) << "a worker or a queue still holds a dropped decode";
    workers.waitIdle();  // and again, with nothing queued
}
