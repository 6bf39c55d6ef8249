// The display on the headless renderer: one frame (update and render) of a scene
// of 100 sprites and 24 masked pieces at "@2x"; baking 24 masks over a 1540 x 1280
// picture; and one memcpy of that picture for scale. The frame budget is 33.3 ms.
#include <eng/engine.hpp>
#include <eng/render.hpp>

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder of made-up art and a headless engine reading it.
class Bench {
public:
    // Only prepares the folders and the configuration. The engine is left for the first engine()
    // call, so that a benchmark can write its art with png() beforehand.
    Bench(int windowW, int windowH) {
        std::string pattern = (fs::temp_directory_path() / "display-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        fs::create_directories(dir_ / "assets");
        fs::create_directories(dir_ / "data");
        fs::create_directories(dir_ / "documents");
        eng::HostConfig c;
        c.headless = true;
        c.windowWidth = windowW;
        c.windowHeight = windowH;
        c.assetDir = (dir_ / "assets").string();
        c.dataDir = (dir_ / "data").string();
        c.documentsDir = (dir_ / "documents").string();
        config_ = c;
    }
    ~Bench() {
        // Ends the engine while its folders still exist; the error code then keeps a failed delete
        // from throwing out of the destructor.
        engine_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    eng::Engine& engine() {
        if (!engine_) engine_ = std::make_unique<eng::Engine>(config_);
        return *engine_;
    }
    // Asks rgba for the colour of each pixel, row by row from the top left, and expects it packed
    // as the rgba() helper below does.
    void png(const std::string& name, int w, int h, const std::function<Uint32(int, int)>& rgba) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y) {
            // Rows are found by the surface's pitch, which may be larger than w * 4 bytes.
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
            for (int x = 0; x < w; ++x) row[x] = rgba(x, y);
        }
        IMG_SavePNG(s, (dir_ / "assets" / name).string().c_str());
        SDL_FreeSurface(s);
    }

private:
    fs::path dir_;
    eng::HostConfig config_;
    std::unique_ptr<eng::Engine> engine_;
};

Uint32 rgba(int r, int g, int b, int a) {
    // SDL_PIXELFORMAT_RGBA32 is bytes R, G, B, A in memory.
    Uint8 px[4] = {static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b), static_cast<Uint8>(a)};
    Uint32 v;
    // Copying the bytes, rather than shifting them together, keeps the memory order R, G, B, A on
    // either endianness.
    std::memcpy(&v, px, 4);
    return v;
}

// A piece-like mask: an ellipse filling most of a w x h box.
void writeMask(Bench& b, const std::string& name, int w, int h) {
    b.png(name, w, h, [w, h](int x, int y) {
        // Measured from pixel centres, with half-axes of 0.42 of each side: a 240 pixel side gives
        // 100.8, so the ellipse runs from about 19 to 221. The shape lies in the grey value alone,
        // as alpha is 255 throughout.
        float dx = (x + 0.5f - w / 2.0f) / (w * 0.42f), dy = (y + 0.5f - h / 2.0f) / (h * 0.42f);
        int v = dx * dx + dy * dy <= 1 ? 255 : 0;
        return rgba(v, v, v, 255);
    });
}

// The 24-piece cut: 6 x 4 overlapping frames of 160 units over a 385 x 320 picture,
// times the density k.
eng::SheetDefinition pieceCut(int k) {
    eng::SheetDefinition def;
    // Neighbours overlap widely: at k = 1 the second column covers 40 to 200 and the third 80 to
    // 240. The last column is 120 wide, so it ends at 265 + 120 = 385, the picture's right edge.
    // Frames are added row by row, so piece 7 is the first of the second row.
    const int xs[6] = {0, 40, 80, 160, 200, 265}, ys[4] = {0, 40, 120, 200};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 6; ++col)
            def.frames.push_back({xs[col] * k, ys[row] * k, (col == 0 || col == 5 ? 120 : 160) * k,
                                  (row == 0 ? 120 : 160) * k});
    def.sheetContentWidth = 385 * k;
    def.sheetContentHeight = 320 * k;
    return def;
}

// The mask wraps each channel into a byte, as the pictures are wider than 256 pixels: x = 300
// gives red 44.
Uint32 pictureColour(int x, int y) { return rgba(x & 255, y & 255, (x ^ y) & 255, 255); }

void BM_DisplayFrame(benchmark::State& state) {
    Bench b(960, 640);  // 2 device pixels per unit: "@2x" art
    b.png("back@2x.png", 1386, 720, [](int x, int y) { return rgba(x / 6, y / 3, 128, 255); });
    b.png("puzzle@2x.png", 770, 640, pictureColour);
    b.png("flags@2x.png", 256, 256, [](int x, int y) { return rgba(200, x, y, (x + y) % 3 ? 255 : 0); });
    for (int i = 1; i <= 24; ++i) writeMask(b, "24p" + std::to_string(i) + "@2x.png", 240, 240);
    eng::Engine& e = b.engine();

    // Sizes here are in units, half the file's pixels: 1386 x 720 becomes 693 x 360.
    eng::Image* back = e.newImage(nullptr, "back.png", 693, 360);
    back->x = 240;
    back->y = 160;
    // Asked for by its full "@2x" name, with the cut in that file's own pixels: 385 x 320 times 2
    // is 770 x 640.
    eng::ImageSheetRef pictures = e.newImageSheet("puzzle@2x.png", pieceCut(2));
    for (int i = 1; i <= 24; ++i) {
        eng::Image* piece = e.newImage(nullptr, pictures, i);
        piece->setMask(e.loadMask("24p" + std::to_string(i) + "@2x.png"));
        // Odd pieces are drawn at 0.5 and even ones at 0.15, and the rotations below spread from
        // -10 to 9 degrees, so the frame mixes scales and angles.
        piece->xScale = piece->yScale = 0.5f * (i % 2 ? 1 : 0.3f);
        piece->x = 100 + (i % 6) * 60;
        piece->y = 50 + (i / 6) * 60;
        piece->rotation = static_cast<float>(i * 7 % 20) - 10;
    }
    // Twelve frames in four columns, 32 units apart; frame index 5 starts at 32, 32. Unlike the
    // puzzle sheet this one is laid out in units, 128 across for the 256 pixel file.
    eng::SheetDefinition flags;
    for (int i = 0; i < 12; ++i) flags.frames.push_back({(i % 4) * 32, (i / 4) * 32, 30, 14, true, 7, 8, 63, 30});
    flags.sheetContentWidth = flags.sheetContentHeight = 128;
    eng::ImageSheetRef flagSheet = e.newImageSheet("flags.png", flags);
    // A grid of ten by ten, from 20, 20 to 425, 290, which keeps every sprite's position inside
    // the 480 x 320 stage.
    for (int i = 0; i < 100; ++i) {
        eng::Sprite* s = e.newSprite(nullptr, flagSheet, {"purple", {1, 2, 3, 4, 3, 2}, 1000, 0});
        s->x = static_cast<float>(20 + (i % 10) * 45);
        s->y = static_cast<float>(20 + (i / 10) * 30);
        s->play();
    }
    e.render();  // the masks are baked on the first frame, before the timing
    for (auto _ : state) {
        e.step();
        e.render();
    }
    state.counters["budget_ms"] = 1000.0 / 30;
}
BENCHMARK(BM_DisplayFrame)->Unit(benchmark::kMillisecond);

void BM_BakeMasks(benchmark::State& state) {
    Bench b(1920, 1280);  // "@4x"
    b.png("puzzle@4x.png", 1540, 1280, pictureColour);
    const eng::SheetDefinition cut = pieceCut(4);
    for (int i = 1; i <= 24; ++i) {
        const eng::SheetFrame& f = cut.frame(i);
        // Masks are smaller than their frames: a 640 pixel side gets 520, and a 480 pixel side
        // gets 400.
        writeMask(b, "24p" + std::to_string(i) + "@4x.png", f.width * 3 / 4 + 40, f.height * 3 / 4 + 40);
    }
    eng::Engine& e = b.engine();
    eng::ImageSheetRef sheet = e.newImageSheet("puzzle@4x.png", cut);
    std::vector<eng::MaskRef> masks;
    // Requested once and shared by all rounds, so the loop does not ask for them again.
    for (int i = 1; i <= 24; ++i) masks.push_back(e.loadMask("24p" + std::to_string(i) + "@4x.png"));
    for (auto _ : state) {
        // New images are built in every round, so no piece can hand back a masked texture it kept
        // from the round before.
        eng::Group* g = e.newGroup();
        for (int i = 1; i <= 24; ++i) {
            eng::Image* piece = e.newImage(g, sheet, i);
            piece->setMask(masks[static_cast<size_t>(i - 1)]);
            // Shifts the masks by -8 to 8 in steps of 4, so they do not all sit centred: piece 1
            // gets -4, piece 5 gets -8. It is set before the texture is asked for, so the bake
            // includes it.
            piece->maskX = static_cast<float>((i % 5) * 4 - 8);
            benchmark::DoNotOptimize(piece->maskedTexture());
        }
        // Takes the round's pieces off the stage so they do not pile up; this is part of the
        // measured time, as is creating them.
        g->removeSelf();
    }
}
BENCHMARK(BM_BakeMasks)->Unit(benchmark::kMillisecond);

void BM_MemcpyPicture(benchmark::State& state) {
    const size_t bytes = 1540u * 1280u * 4u;
    // Both buffers are filled here, so their memory is already touched before the timed copies of
    // 7,884,800 bytes.
    std::vector<unsigned char> from(bytes, 7), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        // Nothing reads the copy, so these two calls keep the compiler from dropping it.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyPicture)->Unit(benchmark::kMillisecond);

}  // namespace
