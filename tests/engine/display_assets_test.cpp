// Loading art: density variants chosen by the content scale, names that carry
// their density, missing files, the letterbox and screenshots.
#include "display_test_support.hpp"

#include <algorithm>
#include <fstream>

using namespace displaytest;

namespace {

struct DensityCase {
    int windowW, windowH;
    float contentScale;
    std::string suffix;
};

const DensityCase kScales[] = {
    {1920, 1280, 0.25f, "@4x"},    // 4 device pixels per unit
    {1372, 915, 0.3499f, "@2x"},   // 0.35: below 3 pixels per unit
    {960, 640, 0.5f, "@2x"},
    {720, 480, 0.6667f, "@2x"},    // exactly 1.5 pixels per unit
    {480, 320, 1.0f, ""},
};

// Which variants of "pic.png" exist, and what a plain request opens then.
struct FilesCase {
    bool plain, x2, x4;
};

// The density asked for, the lower ones, then the higher ones (decoded smaller).
std::string expectedFile(const std::string& suffix, const FilesCase& f) {
    if (suffix == "@4x" && f.x4) return "pic@4x.png";
    if (suffix != "" && f.x2) return "pic@2x.png";
    if (f.plain) return "pic.png";
    if (suffix == "" && f.x2) return "pic@2x.png";
    if (suffix != "@4x" && f.x4) return "pic@4x.png";
    return "";
}

}  // namespace

TEST(DisplayAssets, DensityVariantsFollowTheContentScale) {
    const FilesCase files[] = {{true, true, true}, {true, false, false}, {true, true, false},
                               {true, false, true}, {false, true, true}, {false, false, false}};
    for (const DensityCase& d : kScales) {
        for (const FilesCase& f : files) {
            DisplayHost host(d.windowW, d.windowH);
            eng::Engine& e = host.engine();
            EXPECT_NEAR(e.contentScale(), d.contentScale, 1e-3);
            EXPECT_EQ(e.densitySuffix(), d.suffix) << d.windowW;
            // Each variant has its own pixel size, so the log shows which one opened.
            if (f.plain) writeSolid(host.assets() / "pic.png", 10, 10, kRed);
            if (f.x2) writeSolid(host.assets() / "pic@2x.png", 20, 20, kRed);
            if (f.x4) writeSolid(host.assets() / "pic@4x.png", 40, 40, kRed);

            eng::Image* img = e.newImage(nullptr, "pic.png", 10, 10);
            ASSERT_NE(img, nullptr);
            EXPECT_FLOAT_EQ(img->contentWidth(), 10);  // the content size never follows the art
            ASSERT_EQ(e.assetLog().size(), 1u);
            const eng::AssetLoad& load = e.assetLog().back();
            EXPECT_EQ(load.requested, "pic.png");
            std::string want = expectedFile(d.suffix, f);
            std::string scene = "scale " + std::to_string(d.contentScale) + " files " + std::to_string(f.plain) +
                                std::to_string(f.x2) + std::to_string(f.x4);
            if (want.empty()) {
                EXPECT_EQ(load.resolved, "") << scene;
            } else {
                EXPECT_EQ(load.resolved, (host.assets() / want).string()) << scene;
                // A higher density than the screen's is decoded down to the screen's size.
                const int asked = d.suffix == "@4x" ? 40 : d.suffix == "@2x" ? 20 : 10;
                int px = want == "pic@4x.png" ? 40 : want == "pic@2x.png" ? 20 : 10;
                EXPECT_EQ(load.pixelWidth, std::min(px, asked)) << scene;
            }
        }
    }
}

TEST(DisplayAssets, ANameThatCarriesItsDensityIsLoadedAsGiven) {
    for (const DensityCase& d : kScales) {
        DisplayHost host(d.windowW, d.windowH);
        eng::Engine& e = host.engine();
        writeSolid(host.assets() / "puzzle1.jpg", 10, 10, kRed);
        writeSolid(host.assets() / "puzzle1@2x.jpg", 20, 20, kRed);
        writeSolid(host.assets() / "puzzle1@4x.jpg", 40, 40, kRed);
        e.newImage(nullptr, "puzzle1@2x.jpg", 10, 10);
        e.newImage(nullptr, "puzzle1@4x.jpg", 10, 10);
        ASSERT_EQ(e.assetLog().size(), 2u);
        EXPECT_EQ(e.assetLog()[0].resolved, (host.assets() / "puzzle1@2x.jpg").string());
        EXPECT_EQ(e.assetLog()[1].resolved, (host.assets() / "puzzle1@4x.jpg").string());
    }
}

// A density that is missing falls back to the nearest one there is, lower first,
// scaled to the size asked for (or shown larger), with one warning; the pieces of
// a picture stay where they belong.
TEST(DisplayAssets, AMissingDensityFallsBackToTheNearestOneScaled) {
    struct Case {
        const char* asked;
        std::vector<const char*> present;
        const char* opened;  // "" when none
        int pixelWidth;
    };
    const Case cases[] = {
        {"pic@4x.png", {"pic.png", "pic@2x.png"}, "pic@2x.png", 20},
        {"pic@4x.png", {"pic.png"}, "pic.png", 10},
        {"pic@2x.png", {"pic.png", "pic@4x.png"}, "pic.png", 10},
        {"pic@2x.png", {"pic@4x.png"}, "pic@4x.png", 20},  // decoded at half size
        {"pic.png", {"pic@4x.png"}, "pic@4x.png", 20},     // the screen's "@2x", at half size
        {"pic@2x.png", {}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        DisplayHost host(960, 640);
        eng::Engine& e = host.engine();
        for (const char* f : c.present) {
            const int px = std::string(f).find("@4x") != std::string::npos   ? 40
                           : std::string(f).find("@2x") != std::string::npos ? 20
                                                                              : 10;
            writeSolid(host.assets() / f, px, px, kRed);
        }
        testing::internal::CaptureStderr();
        eng::Image* img = e.newImage(nullptr, c.asked, 10, 10);
        img->x = img->y = 100;
        const Rgba drawn = host.pixel(200, 200);
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string want = *c.opened ? (host.assets() / c.opened).string() : "";
        EXPECT_EQ(e.assetLog().back().resolved, want);
        EXPECT_EQ(e.assetLog().back().pixelWidth, c.pixelWidth);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(c.asked), std::string::npos) << err;
        EXPECT_TRUE(near(drawn, *c.opened ? kRed : kBlack)) << drawn;
    }
}

TEST(DisplayAssets, AMissingFileGivesAnEmptyPlaceholderAndOneWarning) {
    DisplayHost host;
    eng::Engine& e = host.engine();
    testing::internal::CaptureStderr();
    eng::Image* img = e.newImage(nullptr, "nothere.png", 50, 40);
    eng::MaskRef mask = e.loadMask("nomask.png");
    eng::SheetDefinition def;
    def.frames.push_back({0, 0, 16, 8});
    def.sheetContentWidth = def.sheetContentHeight = 32;
    eng::ImageSheetRef sheet = e.newImageSheet("nosheet.png", def);
    eng::Image* frame = e.newImage(nullptr, sheet, 1);
    std::string err = testing::internal::GetCapturedStderr();

    ASSERT_NE(img, nullptr);
    EXPECT_FLOAT_EQ(img->contentWidth(), 50);
    EXPECT_FLOAT_EQ(img->contentHeight(), 40);
    EXPECT_EQ(mask, nullptr);
    EXPECT_FLOAT_EQ(frame->contentWidth(), 16);  // the frame keeps its size
    img->x = img->y = 100;
    img->setMask(mask);
    EXPECT_TRUE(near(host.pixel(100, 100), kBlack));  // nothing drawn, nothing broken

    ASSERT_EQ(e.assetLog().size(), 3u);
    for (const eng::AssetLoad& l : e.assetLog()) EXPECT_EQ(l.resolved, "") << l.requested;
    EXPECT_EQ(e.assetLog()[0].requested, "nothere.png");
    EXPECT_EQ(e.assetLog()[1].requested, "nomask.png");
    EXPECT_EQ(e.assetLog()[2].requested, "nosheet.png");
    // One line for each missing file.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
    EXPECT_NE(err.find("nothere.png"), std::string::npos);

    // A damaged file counts as missing too.
    std::ofstream(host.assets() / "broken.png") << "not a picture";
    eng::Image* broken = e.newImage(nullptr, "broken.png", 5, 5);
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(e.assetLog().back().resolved, "");
    host.pixel(0, 0);
}

TEST(DisplayAssets, PicturesAreSharedWhileShown) {
    DisplayHost host;
    eng::Engine& e = host.engine();
    writeSolid(host.assets() / "a.png", 4, 4, kRed);
    eng::Image* one = e.newImage(nullptr, "a.png", 4, 4);
    eng::Image* two = e.newImage(nullptr, "a.png", 8, 8);
    EXPECT_EQ(one->texture(), two->texture());
    EXPECT_EQ(e.assetLog().size(), 2u);  // every request is logged
}

TEST(DisplayAssets, TheStageIsLetterboxedAndNotClipped) {
    // 1136 x 640: 2 pixels per unit, 88-pixel margins left and right.
    DisplayHost host(1136, 640);
    eng::Engine& e = host.engine();
    EXPECT_FLOAT_EQ(e.contentScale(), 0.5f);
    eng::Point corner = e.windowToStage(88, 0);
    EXPECT_FLOAT_EQ(corner.x, 0);
    EXPECT_FLOAT_EQ(corner.y, 0);
    eng::Point margin = e.windowToStage(0, 640);
    EXPECT_FLOAT_EQ(margin.x, -44);
    EXPECT_FLOAT_EQ(margin.y, 320);

    // A full-bleed picture covers the margins.
    writeSolid(host.assets() / "back.png", 69, 36, kGreen);
    eng::Image* back = e.newImage(nullptr, "back.png", 693, 360);
    back->anchorX = back->anchorY = 0;
    back->x = -106.5f;
    back->y = -20;
    EXPECT_TRUE(near(host.pixel(2, 320), kGreen));
    EXPECT_TRUE(near(host.pixel(1133, 2), kGreen));

    // Resizing moves the letterbox: 960 x 800 gives 2 pixels per unit, bands above and below.
    e.resize(960, 800);
    EXPECT_FLOAT_EQ(e.contentScale(), 0.5f);
    EXPECT_FLOAT_EQ(e.windowToStage(0, 80).y, 0);
    EXPECT_FLOAT_EQ(e.windowToStage(480, 720).y, 320);
    back->isVisible = false;
    eng::Rect* r = e.newRect(nullptr, 10, 10, {1, 0, 0, 1});
    r->anchorX = r->anchorY = 0;
    EXPECT_TRUE(near(host.pixel(5, 85), kRed));  // stage (0,0) is pixel (0, 80)
    EXPECT_TRUE(near(host.pixel(5, 75), kBlack));
}

TEST(DisplayAssets, ScreenshotWritesTheFrame) {
    DisplayHost host(600, 400);
    eng::Engine& e = host.engine();
    eng::Rect* r = e.newRect(nullptr, 480, 320, {0, 0, 1, 1});
    r->anchorX = r->anchorY = 0;
    std::string png = (host.folder() / "shot.png").string();
    ASSERT_TRUE(e.screenshot(png));
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 600);
    EXPECT_EQ(s->h, 400);
    SDL_FreeSurface(s);
    EXPECT_TRUE(near(host.pixelOfLastFrame(300, 200), kBlue));
    EXPECT_FALSE(e.screenshot((host.folder() / "no" / "such" / "dir.png").string()));
}
