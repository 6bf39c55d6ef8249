// The headless frame painted only where it changed: over many frames of random
// changes it stays exactly the frame a whole repaint gives, and a small change
// repaints a small part over the kept bottom layers. And small drawings of a
// picture, in the headless renderer and through a window's renderer alike, come
// from a filtered smaller copy: close to the picture properly scaled down.
#include "display_test_support.hpp"

#include "../../engine/src/display/raster.hpp"

#include <eng/assets.hpp>

#include <cstring>
#include <random>
#include <vector>

using namespace displaytest;

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> frameBytes(eng::Engine& e) {
    SDL_Surface* s = e.renderer().frameSurface();
    std::vector<std::uint8_t> out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        out.insert(out.end(), row, row + static_cast<size_t>(s->w) * 4);
    }
    return out;
}

void writeDisc(const fs::path& path, int size) {
    writePng(path, size, size, [size](int x, int y) {
        float dx = x + 0.5f - size / 2.0f, dy = y + 0.5f - size / 2.0f;
        return dx * dx + dy * dy <= (size / 2.0f) * (size / 2.0f) ? kWhite : kBlack;
    });
}

// A patterned backdrop, 97 x 61 pixels stretched over the whole stage.
eng::Image* backdrop(DisplayHost& host) {
    writePng(host.assets() / "back.png", 97, 61, [](int x, int y) { return Rgba{(x * 7) % 256, (y * 11) % 256, 90, 255}; });
    eng::Image* back = host.engine().newImage(nullptr, "back.png", 480, 320);
    back->x = 240;
    back->y = 160;
    return back;
}

// "blobs.png", 83 x 59 pixels of every kind of alpha: clear, solid and everything between.
void writeBlobs(DisplayHost& host) {
    writePng(host.assets() / "blobs.png", 83, 59, [](int x, int y) {
        const int a = (x * 37 + y * 53) % 256;
        return Rgba{(x * 29) % 256, (y * 31) % 256, (x * y) % 256, a < 40 ? 0 : a > 215 ? 255 : a};
    });
}

}  // namespace

TEST(DisplayFrame, PaintingWhatChangedGivesTheWholeFrame) {
    DisplayHost host(960, 640);
    eng::Engine& e = host.engine();
    writePng(host.assets() / "back.png", 693, 360, [](int x, int y) { return Rgba{x % 256, y % 256, 90, 255}; });
    writePng(host.assets() / "art.png", 64, 48, [](int x, int y) {
        return Rgba{(x * 4) % 256, (y * 5) % 256, (x * y) % 256, (x + y) % 7 == 0 ? 0 : 160 + (x % 3) * 40};
    });
    writeDisc(host.assets() / "disc.png", 40);
    eng::Image* back = e.newImage(nullptr, "back.png", 693, 360);
    back->x = 240;
    back->y = 160;
    eng::Image* veil = e.newImage(nullptr, "art.png", 300, 200);
    veil->x = 260;
    veil->y = 150;
    veil->alpha = 0.3f;
    std::mt19937 rng(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    std::vector<eng::Node*> movers;
    eng::Group* group = e.newGroup();
    for (int i = 0; i < 24; ++i) {
        eng::Image* img = e.newImage(group, "art.png", 64, 48);
        if (i % 3 == 0) {
            img->setMask(e.loadMask("disc.png"));
            img->maskX = static_cast<float>(i % 5) - 2;
        }
        img->x = uniform(0, 480);
        img->y = uniform(0, 320);
        movers.push_back(img);
    }
    eng::Rect* band = e.newRect(nullptr, 480, 30, {0.2f, 0.3f, 0.9f, 0.5f});
    band->y = 300;
    movers.push_back(band);
    movers.push_back(e.newText(nullptr, "Hello", {"system", 20, {1, 1, 0, 1}}));

    int kept = 0;
    for (int frame = 0; frame < 60; ++frame) {
        SCOPED_TRACE(frame);
        // A few changes a frame, of every kind, and now and then none.
        const int changes = frame % 7 == 3 ? 0 : 1 + static_cast<int>(rng() % 4);
        for (int c = 0; c < changes; ++c) {
            eng::Node* n = movers[rng() % movers.size()];
            switch (rng() % 7) {
                case 0: n->x += uniform(-30, 30); break;
                case 1: n->xScale = n->yScale = uniform(0.1f, 2.5f); break;
                case 2: n->rotation = uniform(-40, 40); break;
                case 3: n->alpha = uniform(0, 1); break;
                case 4: n->isVisible = !n->isVisible; break;
                case 5: n->parent()->insert(n); break;   // to the front
                case 6: n->y += uniform(-0.5f, 0.5f); break;  // less than a pixel
            }
        }
        if (frame == 30) back->x += 3;  // the bottom layer itself
        e.render();
        const std::vector<std::uint8_t> painted = frameBytes(e);
        // The same draw calls each painted plainly, without anything the frame
        // keeps between frames (kept rows, pictures' shapes and premultiplied copies).
        const std::vector<std::uint32_t> plain = e.renderer().lastFramePaintedWhole();
        ASSERT_EQ(plain.size() * 4, painted.size());
        ASSERT_TRUE(std::memcmp(plain.data(), painted.data(), painted.size()) == 0)
            << "the frame painted in parts differs from its draw calls painted plainly";
        if (e.renderer().lastCachedDrawCalls() > 0) ++kept;
        e.renderer().repaintWhole();
        e.render();
        ASSERT_TRUE(frameBytes(e) == painted) << "the frame painted in parts differs from the whole frame";
    }
    EXPECT_GT(kept, 0) << "the unchanged bottom layers were never kept";
}

TEST(DisplayFrame, ASmallChangeRepaintsASmallPart) {
    DisplayHost host(960, 640);
    eng::Engine& e = host.engine();
    writePng(host.assets() / "back.png", 693, 360, [](int x, int y) { return Rgba{x % 256, y % 256, 90, 255}; });
    writeSolid(host.assets() / "dot.png", 8, 8, kRed);
    eng::Image* back = e.newImage(nullptr, "back.png", 693, 360);
    back->x = 240;
    back->y = 160;
    eng::Image* dot = e.newImage(nullptr, "dot.png", 8, 8);
    dot->x = dot->y = 100;
    e.render();
    EXPECT_EQ(e.renderer().lastPaintedPixels(), 960LL * 640);  // the first frame is whole
    e.render();
    EXPECT_EQ(e.renderer().lastPaintedPixels(), 0);  // nothing changed
    for (int i = 0; i < 4; ++i) {
        dot->x += 5;
        e.render();
    }
    EXPECT_GT(e.renderer().lastPaintedPixels(), 0);
    EXPECT_LT(e.renderer().lastPaintedPixels(), 960LL * 640 / 20);
    EXPECT_EQ(e.renderer().lastCachedDrawCalls(), 1) << "the background is kept, composed once";
    EXPECT_TRUE(near(host.pixelOfLastFrame(2 * 120, 2 * 100), kRed));
}

// A window on SDL's software renderer shows the frame painted where it changed:
// after each tick (a dot moving, now and then nothing changing), what the window
// holds is the painted frame, though only the changed box went to its texture.
TEST(DisplayFrame, AWindowShowsEachFramePaintedInParts) {
    enginetest::TempFolder dir;
    std::filesystem::create_directories(dir.path() / "assets");
    writePng(dir.path() / "assets" / "back.png", 97, 61, [](int x, int y) { return Rgba{(x * 7) % 256, (y * 11) % 256, 90, 255}; });
    writeDisc(dir.path() / "assets" / "disc.png", 40);
    enginetest::HeadlessEngine host([&](eng::HostConfig& c) {
        c.headless = false;
        c.windowWidth = 960;
        c.windowHeight = 640;
        c.stageWidth = 480;
        c.stageHeight = 320;
        c.assetDir = (dir.path() / "assets").string();
    });
    eng::Engine& e = host.engine();
    if (e.renderer().isHeadless() || !e.renderer().frameSurface()) GTEST_SKIP() << "no software window can be made here";
    eng::Image* back = e.newImage(nullptr, "back.png", 480, 320);
    back->x = 240;
    back->y = 160;
    eng::Image* dot = e.newImage(nullptr, "disc.png", 40, 40);
    dot->y = 100;
    SDL_Surface* frame = e.renderer().frameSurface();
    std::vector<std::uint8_t> window(static_cast<size_t>(frame->pitch) * frame->h);
    for (int tick = 0; tick < 12; ++tick) {
        SCOPED_TRACE(tick);
        if (tick % 4 != 3) dot->x = 30.0f + 37.5f * static_cast<float>(tick);
        e.step();  // a window host draws and shows its frame at the end of the tick
        ASSERT_EQ(SDL_RenderReadPixels(e.renderer().sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, window.data(), frame->pitch), 0)
            << SDL_GetError();
        EXPECT_TRUE(std::memcmp(window.data(), frame->pixels, window.size()) == 0) << "the window shows another frame";
    }
}

namespace {

// The picture averaged down by an integer factor: the reference a small drawing
// is held against.
std::vector<Rgba> boxDown(const eng::PixelBuffer& p, int factor) {
    std::vector<Rgba> out;
    for (int y = 0; y + factor <= p.height(); y += factor)
        for (int x = 0; x + factor <= p.width(); x += factor) {
            int b = 0, g = 0, r = 0;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i) {
                    const std::uint8_t* q = p.row(y + j) + (x + i) * 4;
                    b += q[0];
                    g += q[1];
                    r += q[2];
                }
            const int n = factor * factor;
            out.push_back({r / n, g / n, b / n, 255});
        }
    return out;
}

// Mean difference of the drawn block (at device (x0, y0), w x h) from the reference.
double meanDifference(const std::string& png, int x0, int y0, int w, int h, const std::vector<Rgba>& want) {
    SDL_Surface* s = IMG_Load(png.c_str());
    if (!s) return 1e9;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
    SDL_FreeSurface(s);
    double sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto* q = static_cast<const std::uint8_t*>(c->pixels) + static_cast<size_t>(y0 + y) * c->pitch +
                            static_cast<size_t>(x0 + x) * 4;
            const Rgba& r = want[static_cast<size_t>(y) * w + x];
            sum += std::abs(q[0] - r.r) + std::abs(q[1] - r.g) + std::abs(q[2] - r.b);
        }
    SDL_FreeSurface(c);
    return sum / (3.0 * w * h);
}

}  // namespace

// A tray piece in a 960 x 640 window: a 240 x 240 unit frame of the "@2x" picture
// (480 x 480 pixels) shown at a tenth, 96 x 96 device pixels. Drawn from the
// filtered copy it stays close to the frame averaged down five times.
TEST(DisplayFrame, SmallPiecesAreDrawnFromAFilteredCopy) {
    const fs::path picture = fs::path(TEST_ASSET_DIR) / "puzzle1@2x.jpg";
    eng::PixelBuffer full = eng::Assets::decodePicture(picture.string());
    ASSERT_TRUE(full) << "the generated assets are missing";
    // The frame (140, 80, 480, 480) of the "@2x" picture, averaged 5 x 5: it shows
    // 48 x 48 units, 96 x 96 device pixels.
    eng::PixelBuffer frame(480, 480, 4);
    for (int y = 0; y < 480; ++y) std::memcpy(frame.row(y), full.row(80 + y) + 140 * 4, 480 * 4);
    const std::vector<Rgba> want = boxDown(frame, 5);

    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "window host" : "headless");
        enginetest::HeadlessEngine host([&](eng::HostConfig& c) {
            c.headless = !window;
            c.windowWidth = 960;
            c.windowHeight = 640;
            c.stageWidth = 480;
            c.stageHeight = 320;
            c.assetDir = TEST_ASSET_DIR;
        });
        eng::Engine& e = host.engine();
        if (window && e.renderer().isHeadless()) GTEST_SKIP() << "no window can be made here";
        eng::SheetDefinition def;
        def.frames.push_back({140, 80, 480, 480});
        def.sheetContentWidth = 770;
        def.sheetContentHeight = 640;
        eng::Image* piece = e.newImage(nullptr, e.newImageSheet("puzzle1@2x.jpg", def), 1);
        piece->anchorX = piece->anchorY = 0;
        piece->x = piece->y = 100;
        piece->xScale = piece->yScale = 0.2f * 0.5f;  // the tray scale of 9 pieces at "@2x"
        const std::string png = (host.folder() / "tray.png").string();
        ASSERT_TRUE(e.screenshot(png));
        const double filtered = meanDifference(png, 200, 200, 96, 96, want);
        EXPECT_LT(filtered, 6.0) << "mean difference per channel from the averaged picture";
    }
}

// The wider (AVX2) paths paint exactly the pixels of the SSE2 ones: pictures with
// every kind of alpha, scaled up and down by uneven factors to widths that are
// no multiple of eight, faded and tinted, turned, and copied straight, plain
// and faded, over a backdrop, at the edges of the frame too.
TEST(DisplayFrame, TheWiderPathsPaintTheSamePixels) {
    if (!eng::raster::hasWidePaths()) GTEST_SKIP() << "the processor has no AVX2";
    DisplayHost host(960, 640);
    eng::Engine& e = host.engine();
    backdrop(host);
    writeBlobs(host);
    const float scales[] = {0.31f, 0.77f, 1.0f, 1.43f, 2.9f};
    int k = 0;
    for (float sx : scales)
        for (float sy : {0.66f, 1.21f}) {
            eng::Image* blob = e.newImage(nullptr, "blobs.png", 83, 59);
            blob->xScale = sx;
            blob->yScale = sy;
            blob->x = -10.0f + static_cast<float>(k % 5) * 113.7f;  // the first ones hang over the left edge
            blob->y = 20.0f + static_cast<float>(k / 5) * 150.3f;
            ++k;
        }
    // Turned ones too, each pixel with taps of its own.
    for (float turn : {-33.0f, 7.5f, 61.0f, 145.0f}) {
        eng::Image* blob = e.newImage(nullptr, "blobs.png", 83, 59);
        blob->rotation = turn;
        blob->xScale = 1.7f;
        blob->yScale = 0.8f;
        blob->x = 40.0f + static_cast<float>(k % 5) * 100.0f;
        blob->y = 160.0f;
        ++k;
    }
    // Scaled ones faded and tinted.
    for (float fade : {0.45f, 1.0f}) {
        eng::Image* blob = e.newImage(nullptr, "blobs.png", 83, 59);
        blob->xScale = 1.13f;
        blob->yScale = 0.71f;
        blob->x = 120.0f + fade * 200.0f;
        blob->y = 280.0f;
        blob->alpha = fade;
        blob->tint = {0.9f, 0.5f, 0.25f, 1.0f};
    }
    // Straight copies (one picture pixel a frame pixel), plain and faded.
    for (float fade : {1.0f, 0.6f}) {
        eng::Image* blob = e.newImage(nullptr, "blobs.png", 41.5f, 29.5f);
        blob->anchorX = blob->anchorY = 0;
        blob->x = 300.0f + fade * 100.0f;
        blob->y = 250.0f;
        blob->alpha = fade;
    }
    eng::raster::useWidePaths(true);
    e.renderer().repaintWhole();
    e.render();
    const std::vector<std::uint8_t> wide = frameBytes(e);
    eng::raster::useWidePaths(false);
    e.renderer().repaintWhole();
    e.render();
    const std::vector<std::uint8_t> narrow = frameBytes(e);
    eng::raster::useWidePaths(true);
    ASSERT_EQ(wide.size(), narrow.size());
    size_t differ = 0;
    for (size_t i = 0; i < wide.size(); ++i) differ += wide[i] != narrow[i];
    EXPECT_EQ(differ, 0u);
    EXPECT_NE(wide, std::vector<std::uint8_t>(wide.size(), 0)) << "something was drawn";
}

// A scaled draw is placed to a quarter of a device pixel across: moved on by a
// whole pixel and a little less than an eighth, it paints the same pixels one
// column on (so a drifting ship's rows sampled at one place serve it at the
// next), and a move of less than that repaints nothing.
TEST(DisplayFrame, AScaledDrawIsPlacedToAQuarterPixel) {
    DisplayHost host(480, 320);
    eng::Engine& e = host.engine();
    writePng(host.assets() / "art.png", 64, 48, [](int x, int y) {
        return Rgba{(x * 13) % 256, (y * 17) % 256, (x * y) % 256, 255};
    });
    eng::Image* img = e.newImage(nullptr, "art.png", 44, 33);  // about 0.69 of a pixel a pixel
    img->anchorX = img->anchorY = 0;
    img->y = 50.4f;
    // The first frame, then the same draw a whole pixel on: every pixel of the
    // draw's rows, from a column before it to a column after.
    auto rows = [&](float x, int from) {
        img->x = x;
        e.render();
        std::vector<Rgba> out;
        for (int y = 48; y < 86; ++y)
            for (int px = from; px < from + 48; ++px) out.push_back(host.pixelOfLastFrame(px, y));
        return out;
    };
    for (const auto& [at, on] : std::vector<std::pair<float, float>>{{100.3f, 101.27f}, {200.1f, 201.2f}}) {
        SCOPED_TRACE(at);
        const std::vector<Rgba> first = rows(at, 98), moved = rows(on, 99);
        size_t differ = 0;
        for (size_t i = 0; i < first.size(); ++i)
            differ += first[i].r != moved[i].r || first[i].g != moved[i].g || first[i].b != moved[i].b;
        EXPECT_EQ(differ, 0u) << "moved by a whole pixel, the draw paints other pixels";
        img->x = on + 0.05f;  // the same quarter
        e.render();
        EXPECT_EQ(e.renderer().lastPaintedPixels(), 0);
    }
}

// A picture that moves repaints the tiles its pixels reach, not its whole box:
// here only a narrow stripe of it is not clear, the rest of it repaints nothing,
// scaled, turned and at one picture pixel a pixel alike, and the frame painted
// so is the frame its draws give painted whole.
TEST(DisplayFrame, AMovingPictureRepaintsWhereItsPixelsAre) {
    DisplayHost host(960, 640);
    eng::Engine& e = host.engine();
    backdrop(host);
    // 400 x 200, clear but for a stripe 24 pixels wide down its right edge.
    writePng(host.assets() / "stripe.png", 400, 200, [](int x, int) { return x >= 376 ? kRed : Rgba{0, 0, 0, 0}; });
    eng::Image* stripe = e.newImage(nullptr, "stripe.png", 200, 100);
    stripe->x = 160;
    stripe->y = 150;
    struct Case {
        float scale, rotation;
    };
    for (const Case c : {Case{1, 0}, Case{1.3f, 0}, Case{1, 30}, Case{0.8f, -4}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", turned " << c.rotation);
        stripe->xScale = stripe->yScale = c.scale;
        stripe->rotation = c.rotation;
        for (int i = 0; i < 3; ++i) e.render();
        stripe->y += 1.5f;  // three device pixels down
        e.render();
        // Its box on the stage, in device pixels (two a unit).
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const eng::Point corner : {eng::Point{0, 0}, eng::Point{200, 0}, eng::Point{0, 100}, eng::Point{200, 100}}) {
            const eng::Point at = stripe->worldTransform().apply(corner);
            x0 = std::min(x0, at.x), x1 = std::max(x1, at.x), y0 = std::min(y0, at.y), y1 = std::max(y1, at.y);
        }
        const double area = 4.0 * (x1 - x0) * (y1 - y0);
        EXPECT_GT(e.renderer().lastPaintedPixels(), 0);
        EXPECT_LT(static_cast<double>(e.renderer().lastPaintedPixels()), area / 2) << "the clear part of the picture was painted again";
        const std::vector<std::uint32_t> plain = e.renderer().lastFramePaintedWhole();
        ASSERT_TRUE(std::memcmp(plain.data(), frameBytes(e).data(), plain.size() * 4) == 0)
            << "the frame painted in parts differs from its draw calls painted plainly";
    }
    // Hidden after three seconds without a frame: the last frame's draw, whose
    // picture the frame does not keep so long unseen, is painted over all the same.
    stripe->isVisible = false;
    for (int i = 0; i < 90; ++i) e.step();
    e.render();
    EXPECT_GT(e.renderer().lastPaintedPixels(), 0);
    const std::vector<std::uint32_t> plain = e.renderer().lastFramePaintedWhole();
    EXPECT_TRUE(std::memcmp(plain.data(), frameBytes(e).data(), plain.size() * 4) == 0);
}

// Turned pictures that come back just as they were (a head that sways to and
// fro) are laid over from samples kept when they were last drawn so, and the
// frame is still exactly the one their draws give painted whole: plain, faded,
// hanging over the frame's edge, over a picture that drifts under them. One that
// never comes back (turning as it falls) is never kept, nor one too large to keep.
TEST(DisplayFrame, ATurnedPictureThatComesBackIsLaidOverFromItsKeptSamples) {
    DisplayHost host(960, 640);
    eng::Engine& e = host.engine();
    backdrop(host);
    writeBlobs(host);
    eng::Image* drifting = e.newImage(nullptr, "blobs.png", 160, 110);
    drifting->x = 200;
    drifting->y = 160;
    struct Swaying {
        eng::Image* image;
        std::vector<float> angles;  // one a frame, over and over
    };
    std::vector<Swaying> swaying;
    auto sway = [&](float x, float y, float scale, float alpha, std::vector<float> angles) {
        eng::Image* img = e.newImage(nullptr, "blobs.png", 83, 59);
        img->x = x;
        img->y = y;
        img->xScale = img->yScale = scale;
        img->alpha = alpha;
        swaying.push_back({img, std::move(angles)});
    };
    sway(230, 150, 1.3f, 1, {-3, 0.5f, 4, 0.5f});
    sway(330, 200, 0.8f, 0.6f, {12, 17});
    sway(10, 250, 1, 1, {-20, -25, -30, -25});  // over the left edge
    sway(260, 160, 3.6f, 1, {5, 8});             // too large to keep
    eng::Image* falling = e.newImage(nullptr, "blobs.png", 83, 59);
    falling->x = 400;
    falling->y = 20;
    int keptFrames = 0;
    for (int frame = 0; frame < 30; ++frame) {
        SCOPED_TRACE(frame);
        e.step();
        drifting->x += 0.37f;
        falling->y += 3.1f;
        falling->rotation += 11;
        for (Swaying& s : swaying) s.image->rotation = s.angles[static_cast<size_t>(frame) % s.angles.size()];
        e.render();
        const int kept = e.renderer().lastKeptTurnedDrawCalls();
        EXPECT_LE(kept, 3) << "a picture that never comes back, or one too large, was kept";
        keptFrames += kept == 3 ? 1 : 0;
        const std::vector<std::uint32_t> plain = e.renderer().lastFramePaintedWhole();
        ASSERT_TRUE(std::memcmp(plain.data(), frameBytes(e).data(), plain.size() * 4) == 0)
            << "the frame painted in parts differs from its draw calls painted plainly";
    }
    // Seen, then kept as drawn again, then laid over from then on.
    EXPECT_GE(keptFrames, 20);
}

// An opaque picture drawn turned hides what lies under the middle of it: a
// picture moving there behind it paints nothing again, one moving out from
// under it does, and each frame is the one its draws give painted whole.
TEST(DisplayFrame, ATurnedOpaquePictureHidesWhatLiesUnderIt) {
    DisplayHost host(960, 640);
    eng::Engine& e = host.engine();
    backdrop(host);
    writeBlobs(host);
    eng::Image* under = e.newImage(nullptr, "blobs.png", 20, 14);
    under->x = 240;
    under->y = 160;
    writePng(host.assets() / "solid.png", 90, 70, [](int x, int y) { return Rgba{(x * 3) % 256, (y * 5) % 256, 200, 255}; });
    for (const float turn : {8.0f, -35.0f}) {
        SCOPED_TRACE(turn);
        eng::Image* solid = e.newImage(nullptr, "solid.png", 180, 140);
        solid->x = 240;
        solid->y = 160;
        solid->rotation = turn;
        for (int i = 0; i < 3; ++i) e.render();
        for (const float dx : {4.0f, -4.0f}) {
            under->x += dx;
            e.render();
            EXPECT_EQ(e.renderer().lastPaintedPixels(), 0) << "what the turned picture hides was painted again";
        }
        under->x += 200;  // out from under it
        e.render();
        EXPECT_GT(e.renderer().lastPaintedPixels(), 0);
        const std::vector<std::uint32_t> plain = e.renderer().lastFramePaintedWhole();
        ASSERT_TRUE(std::memcmp(plain.data(), frameBytes(e).data(), plain.size() * 4) == 0)
            << "the frame painted in parts differs from its draw calls painted plainly";
        under->x = 240;
        e.render();
        e.stage()->remove(solid);
        e.render();
    }
}
