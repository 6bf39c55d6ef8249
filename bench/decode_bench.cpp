// Picture decoding: the engine's loader (PNG inflated by libdeflate and
// unfiltered straight into the kept buffer, JPEG through libjpeg-turbo's own API)
// beside a plain libpng / libjpeg decode of the same generated files, one file at a
// time, and the whole art of the "@4x" 24-piece scene 1 loaded through the engine's
// parallel decoders beside decoding it file after file with libpng and libjpeg.
#include <eng/assets.hpp>
#include <eng/engine.hpp>

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifndef BENCH_ASSET_DIR
#define BENCH_ASSET_DIR ""
#endif

namespace {

const std::string kDir = BENCH_ASSET_DIR;

struct File {
    const char* name;
    bool mask;
};

// One of each kind the scene loads: the full-bleed frame, the outline, a sprite
// sheet, a mask, the board and the picture.
const File kFiles[] = {
    {"puzzleback2@4x.png", false}, {"24outline@4x.png", false}, {"skerrowsprites/bear@4x.png", false},
    {"24p1@4x.png", true},         {"back@4x.jpg", false},      {"puzzle1@4x.jpg", false},
};

bool endsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// The plain decoders: libpng's simple API to RGBA (grey for a mask), libjpeg to RGB.
size_t plainDecode(const std::string& path, bool mask) {
    if (endsWith(path, ".png")) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) return 0;
        image.format = mask ? PNG_FORMAT_GRAY : PNG_FORMAT_RGBA;
        std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return 0;
        benchmark::DoNotOptimize(pixels.data());
        return pixels.size();
    }
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    const size_t stride = static_cast<size_t>(cinfo.output_width) * cinfo.output_components;
    std::vector<JSAMPLE> pixels(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    benchmark::DoNotOptimize(pixels.data());
    return pixels.size();
}

void BM_DecodePlain(benchmark::State& state) {
    const File& f = kFiles[state.range(0)];
    const std::string path = kDir + "/" + f.name;
    state.SetLabel(f.name);
    for (auto _ : state)
        if (!plainDecode(path, f.mask)) state.SkipWithError("cannot decode");
}
BENCHMARK(BM_DecodePlain)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_DecodeEngine(benchmark::State& state) {
    const File& f = kFiles[state.range(0)];
    const std::string path = kDir + "/" + f.name;
    state.SetLabel(f.name);
    for (auto _ : state) {
        eng::PixelBuffer p = f.mask ? eng::Assets::decodeCoverage(path) : eng::Assets::decodePicture(path);
        if (!p) state.SkipWithError("cannot decode");
        benchmark::DoNotOptimize(p.data());
    }
}
BENCHMARK(BM_DecodeEngine)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// What building scene 1 at "@4x" with 24 pieces and both aids loads: the picture,
// the masks, board, frame, outline, buttons and the decorations (hidden until the
// last snap).
std::vector<File> sceneFiles() {
    std::vector<File> out;
    static std::vector<std::string> names;
    if (names.empty()) {
        for (int i = 1; i <= 24; ++i) names.push_back("24p" + std::to_string(i) + "@4x.png");
        for (const char* n : {"puzzle1@4x.jpg", "back@4x.jpg", "puzzleback2@4x.png", "24outline@4x.png",
                              "skerrowsprites/beachback@4x.jpg", "skerrowsprites/bear@4x.png",
                              "skerrowsprites/giraffe@4x.png", "skerrowsprites/skerrowship@4x.png",
                              "skerrowsprites/skerrowsails@4x.png", "skerrowsprites/flags@4x.png",
                              "skerrowsprites/parrot@4x.png", "skerrowsprites/treasure@4x.png",
                              "skerrowsprites/beach@4x.png", "skerrowsprites/palmtree@4x.png",
                              "skerrowsprites/wave1@4x.png", "skerrowsprites/wave2@4x.png"})
            if (std::filesystem::exists(kDir + "/" + n)) names.push_back(n);
    }
    for (const std::string& n : names) out.push_back({n.c_str(), n.find("24p") == 0});
    return out;
}

void BM_SceneArtPlainOneByOne(benchmark::State& state) {
    const std::vector<File> files = sceneFiles();
    for (auto _ : state)
        for (const File& f : files) plainDecode(kDir + "/" + f.name, f.mask);
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_SceneArtPlainOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

// Through an engine's loader: every file requested, then every one waited for.
void BM_SceneArtEngineParallel(benchmark::State& state) {
    const std::vector<File> files = sceneFiles();
    eng::HostConfig c;
    c.headless = true;
    c.windowWidth = 1920;
    c.windowHeight = 1280;
    c.assetDir = kDir;
    const std::filesystem::path tmp = std::filesystem::temp_directory_path() / "decode-bench";
    c.dataDir = c.documentsDir = tmp.string();
    std::filesystem::create_directories(tmp);
    eng::Engine engine(c);
    for (auto _ : state) {
        std::vector<eng::TextureRef> pictures;
        std::vector<eng::MaskRef> masks;
        for (const File& f : files)
            if (!f.mask) pictures.push_back(engine.assets().texture(f.name));
        for (const File& f : files)
            if (f.mask) masks.push_back(engine.assets().mask(f.name));
        for (const eng::TextureRef& t : pictures) benchmark::DoNotOptimize(t->pixels());
    }
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_SceneArtEngineParallel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
