// The engine's picture decoders against the reference decoders (libpng and
// libjpeg), over one file of each kind the game uses, and what a damaged,
// truncated or oversized file gives: one warning and the placeholder, never a crash.
#include "display_test_support.hpp"

#include <eng/assets.hpp>

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

using namespace displaytest;

namespace {

namespace fs = std::filesystem;

// A picture in straight-alpha RGBA bytes, or one channel.
struct Raster {
    // A width of 0 marks a picture that could not be read or written, which is why the tests
    // assert width > 0 before they compare anything.
    int width = 0, height = 0, channels = 0;
    std::vector<std::uint8_t> bytes;
};

// libpng's own reading, as RGBA (or grey luminance for a mask, the engine's
// coverage: luminance times alpha).
Raster libpngRead(const fs::path& file) {
    // libpng's simplified reader needs a zeroed struct with its version set before the first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Raster r;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return r;
    // The begin call has filled in the file's own format. Replacing it here makes the finish call
    // convert to four bytes a pixel, and it must happen before PNG_IMAGE_SIZE, which computes the
    // buffer size from the format.
    image.format = PNG_FORMAT_RGBA;
    r.width = static_cast<int>(image.width);
    r.height = static_cast<int>(image.height);
    r.channels = 4;
    r.bytes.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, the layout the (y * width + x) * 4 indexing
    // relies on. A failed read clears the whole raster, so a partly filled buffer is not taken for
    // a reference.
    if (!png_image_finish_read(&image, nullptr, r.bytes.data(), 0, nullptr)) r = {};
    return r;
}

// Decodes to RGB a line at a time and widens each pixel to RGBA with alpha 255, so differences()
// can treat JPEG and PNG references alike. The standard error handler ends the process on a fatal
// error, so pass only intact files here; a file that cannot be opened gives an empty raster.
Raster libjpegRead(const fs::path& file) {
    Raster r;
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return r;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error handler must be in place before jpeg_create_decompress, which may already report
    // through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    // jpeg_read_header sets the default output colour space and jpeg_start_decompress fixes it, so
    // the choice has to be made between the two.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    r.width = static_cast<int>(cinfo.output_width);
    r.height = static_cast<int>(cinfo.output_height);
    r.channels = 4;
    r.bytes.resize(static_cast<size_t>(r.width) * r.height * 4);
    std::vector<std::uint8_t> line(static_cast<size_t>(r.width) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        // jpeg_read_scanlines advances output_scanline, so the row number is saved first; read
        // afterwards, it would place each line one row too low.
        const auto y = cinfo.output_scanline;
        JSAMPROW row = line.data();
        jpeg_read_scanlines(&cinfo, &row, 1);
        for (int x = 0; x < r.width; ++x) {
            std::uint8_t* o = &r.bytes[(static_cast<size_t>(y) * r.width + x) * 4];
            o[0] = line[x * 3];
            o[1] = line[x * 3 + 1];
            o[2] = line[x * 3 + 2];
            o[3] = 255;
        }
    }
    // The decompressor reads from f, so it is finished and destroyed before the file is closed.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return r;
}

// Writes RGBA pixels as a PNG of another layout, as replaced art might come:
// RGB, grey and alpha, a palette with transparency (of the picture's first 200
// colours; the others take colour 0), or RGBA at 16 bits, interlaced.
enum class Layout { Rgb, GreyAlpha, Palette, Interlaced16 };

// Returns the pixels as the file holds them, not as they were passed in: layouts that lose alpha,
// colour or palette entries change the copy while the rows are built. Use the result as the
// reference when the loss matters. An empty raster means the file could not be opened.
Raster libpngWrite(const fs::path& file, const Raster& rgba, Layout layout) {
    Raster written = rgba;  // what the file holds, as RGBA
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return {};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    const auto w = static_cast<png_uint_32>(rgba.width), h = static_cast<png_uint_32>(rgba.height);
    const int type = layout == Layout::Rgb         ? PNG_COLOR_TYPE_RGB
                     : layout == Layout::GreyAlpha ? PNG_COLOR_TYPE_GRAY_ALPHA
                     : layout == Layout::Palette   ? PNG_COLOR_TYPE_PALETTE
                                                   : PNG_COLOR_TYPE_RGBA;
    png_set_IHDR(png, info, w, h, layout == Layout::Interlaced16 ? 16 : 8, type,
                 layout == Layout::Interlaced16 ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<std::uint32_t> colours;  // palette entries as RGBA words
    // Whole rows are kept because the interlaced layout goes over the picture in several passes,
    // and libpng is later given pointers into these buffers.
    std::vector<std::vector<std::uint8_t>> rows(h);
    for (png_uint_32 y = 0; y < h; ++y) {
        auto& row = rows[y];
        for (png_uint_32 x = 0; x < w; ++x) {
            // p points into the returned copy, so each change made through it below is also a
            // change to the reported truth.
            std::uint8_t* p = &written.bytes[(static_cast<size_t>(y) * w + x) * 4];
            switch (layout) {
                case Layout::Rgb:
                    // RGB has no alpha channel, so the pixel reads back as opaque whatever alpha
                    // it had.
                    p[3] = 255;
                    row.insert(row.end(), {p[0], p[1], p[2]});
                    break;
                case Layout::GreyAlpha: {
                    // A plain average, rounded down, not a weighted luminance: (10, 20, 40) gives
                    // 70 / 3 = 23. The same value goes into the file and into the copy, so the
                    // weighting does not affect the comparison.
                    const auto g = static_cast<std::uint8_t>((p[0] + p[1] + p[2]) / 3);
                    p[0] = p[1] = p[2] = g;
                    row.insert(row.end(), {g, p[3]});
                    break;
                }
                case Layout::Palette: {
                    // Red ends up in the low byte and alpha in the high one: (1, 2, 3, 255) packs
                    // to 0xff030201. Alpha is cast before the shift because 255 << 24 does not fit
                    // a signed int.
                    std::uint32_t c = static_cast<std::uint32_t>(p[0]) | p[1] << 8 | p[2] << 16 |
                                      static_cast<std::uint32_t>(p[3]) << 24;
                    auto it = std::find(colours.begin(), colours.end(), c);
                    // For a colour not yet in the list this equals colours.size(), which is
                    // exactly the position push_back gives it below.
                    size_t index = static_cast<size_t>(it - colours.begin());
                    if (it == colours.end()) {
                        if (colours.size() < 200) {
                            colours.push_back(c);
                        } else {
                            // The palette is full, so the pixel takes entry 0, and its bytes in
                            // the copy are overwritten to match what a decoder will find.
                            index = 0;
                            c = colours[0];
                            p[0] = c & 255;
                            p[1] = (c >> 8) & 255;
                            p[2] = (c >> 16) & 255;
                            p[3] = c >> 24;
                        }
                    }
                    row.push_back(static_cast<std::uint8_t>(index));
                    break;
                }
                case Layout::Interlaced16:
                    // A 16-bit sample made of the same byte twice reduces to that byte exactly:
                    // 0x80 becomes 0x8080, and both dropping the low byte and scaling by 255/65535
                    // give 0x80 again. That lets an 8-bit raster serve as the truth for a 16-bit
                    // file.
                    for (int c = 0; c < 4; ++c) row.insert(row.end(), {p[c], p[c]});  // v * 257
                    break;
            }
        }
    }
    // The palette and its alpha values must be set before png_write_info, which writes them ahead
    // of the image data. Both lists follow the order of colours, so one index finds an entry's
    // colour and its alpha.
    if (layout == Layout::Palette) {
        std::vector<png_color> palette;
        std::vector<png_byte> alpha;
        for (std::uint32_t c : colours) {
            palette.push_back({static_cast<png_byte>(c & 255), static_cast<png_byte>((c >> 8) & 255),
                               static_cast<png_byte>((c >> 16) & 255)});
            alpha.push_back(static_cast<png_byte>(c >> 24));
        }
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        png_set_tRNS(png, info, alpha.data(), static_cast<int>(alpha.size()), nullptr);
    }
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    // The pointers are taken once the rows are complete; a row that grew afterwards could move its
    // storage and leave its pointer dangling.
    for (auto& row : rows) pointers.push_back(row.data());
    // Writes the whole picture, going through the interlace passes by itself where the header asks
    // for them.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return written;
}

// Integer arithmetic with rounding at both divisions; the mask test allows no difference, so this
// must agree with the engine to the last unit. Pure red at alpha 128 gives (76245 + 500) / 1000 =
// 76, then (76 * 128 + 127) / 255 = 38. The weights add up to 1000, so opaque white stays 255.
std::uint8_t coverage(const std::uint8_t* rgba) {
    const unsigned lum = (299u * rgba[0] + 587u * rgba[1] + 114u * rgba[2] + 500u) / 1000u;
    return static_cast<std::uint8_t>((lum * rgba[3] + 127u) / 255u);
}

// Counts the pixels where the engine's BGRA differs from the reference's RGBA.
long long differences(const eng::PixelBuffer& got, const Raster& want) {
    // The loops run over the reference's size, so the caller must first check that the engine's
    // buffer has the same width and height. Engine rows are reached through row(y), so nothing is
    // assumed about the distance between them.
    long long n = 0;
    for (int y = 0; y < want.height; ++y) {
        const std::uint8_t* g = got.row(y);
        for (int x = 0; x < want.width; ++x) {
            const std::uint8_t* w = &want.bytes[(static_cast<size_t>(y) * want.width + x) * 4];
            const std::uint8_t* p = g + x * 4;
            // A fully clear pixel has no colour to compare.
            const bool same = p[3] == w[3] && (w[3] == 0 || (p[0] == w[2] && p[1] == w[1] && p[2] == w[0]));
            n += same ? 0 : 1;
        }
    }
    return n;
}

const fs::path kAssets = TEST_ASSET_DIR;

}  // namespace

// Every kind of picture file decodes to exactly the reference decoder's pixels.
TEST(DisplayDecode, EachKindOfFileDecodesToTheReferencePixels) {
    enginetest::TempFolder tmp;
    const fs::path rgbaSource = kAssets / "skerrowsprites" / "flags@2x.png";
    const Raster sprite = libpngRead(rgbaSource);
    ASSERT_GT(sprite.width, 0) << "the generated assets are missing";
    const Raster picture = libjpegRead(kAssets / "puzzle1@2x.jpg");
    ASSERT_GT(picture.width, 0);
    // Layouts the generator does not write, as replaced art may come.
    ASSERT_GT(libpngWrite(tmp.path() / "rgb.png", picture, Layout::Rgb).width, 0);
    ASSERT_GT(libpngWrite(tmp.path() / "palette.png", sprite, Layout::Palette).width, 0);
    ASSERT_GT(libpngWrite(tmp.path() / "greyalpha.png", sprite, Layout::GreyAlpha).width, 0);
    // libpng's simple reader takes 16-bit files as linear light, so here the
    // values written are the reference.
    const Raster deep = libpngWrite(tmp.path() / "interlaced16.png", sprite, Layout::Interlaced16);
    ASSERT_GT(deep.width, 0);

    struct Case {
        const char* kind;
        fs::path file;
        bool jpeg;
        // Null for files whose reference is read back from disk; when set, it takes precedence
        // over the jpeg flag.
        const Raster* truth = nullptr;  // instead of the reference decoder's reading
    };
    const Case cases[] = {
        {"JPEG picture", kAssets / "puzzle1@4x.jpg", true},
        {"RGBA sprite sheet", kAssets / "skerrowsprites" / "bear@4x.png", false},
        {"RGBA full-bleed frame", kAssets / "puzzleback2@4x.png", false},
        {"grey mask (as colour)", kAssets / "24p1@4x.png", false},
        {"RGB", tmp.path() / "rgb.png", false},
        {"palette with transparency", tmp.path() / "palette.png", false},
        {"grey and alpha", tmp.path() / "greyalpha.png", false},
        {"interlaced, 16 bits", tmp.path() / "interlaced16.png", false, &deep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const Raster want = c.truth ? *c.truth : c.jpeg ? libjpegRead(c.file) : libpngRead(c.file);
        ASSERT_GT(want.width, 0);
        std::string error;
        // The error text is collected only to explain a failed decode in the assertion below.
        eng::PixelBuffer got = eng::Assets::decodePicture(c.file.string(), &error);
        ASSERT_TRUE(got) << error;
        // These have to be fatal: differences() indexes the engine's rows by the reference's size.
        ASSERT_EQ(got.width(), want.width);
        ASSERT_EQ(got.height(), want.height);
        EXPECT_EQ(differences(got, want), 0);
    }
}

// Masks decode straight to one byte a pixel: the luminance times the alpha.
TEST(DisplayDecode, MasksDecodeToTheReferenceCoverage) {
    enginetest::TempFolder tmp;
    const Raster sprite = libpngRead(kAssets / "skerrowsprites" / "flags@2x.png");
    ASSERT_GT(sprite.width, 0);
    // The mask case with colour and transparency: here both the luminance weights and the alpha
    // factor count, and the 16-bit interlaced path is exercised too.
    const Raster deep = libpngWrite(tmp.path() / "rgba-mask.png", sprite, Layout::Interlaced16);
    ASSERT_GT(deep.width, 0);
    for (const fs::path& file : {kAssets / "24p1@4x.png", kAssets / "9p5.png", tmp.path() / "rgba-mask.png"}) {
        SCOPED_TRACE(file.filename().string());
        // The written file is recognised by its name, so renaming it above without changing this
        // line would send it to libpng's simple reader, whose 16-bit handling gives other values.
        const Raster want = file.filename() == "rgba-mask.png" ? deep : libpngRead(file);
        std::string error;
        eng::PixelBuffer got = eng::Assets::decodeCoverage(file.string(), &error);
        ASSERT_TRUE(got) << error;
        // With one channel, row(y)[x] below is the pixel itself, with no factor of 4.
        ASSERT_EQ(got.channels(), 1);
        ASSERT_EQ(got.width(), want.width);
        long long wrong = 0;
        for (int y = 0; y < want.height; ++y)
            for (int x = 0; x < want.width; ++x)
                wrong += got.row(y)[x] != coverage(&want.bytes[(static_cast<size_t>(y) * want.width + x) * 4]);
        EXPECT_EQ(wrong, 0);
    }
}

// Decoding at a half or a quarter: a JPEG through its scaled decoding, a PNG by
// averaging; either way close to the full picture averaged.
TEST(DisplayDecode, HalvedDecodesMatchTheAveragedPicture) {
    for (const char* name : {"puzzle1@4x.jpg", "puzzleback2@4x.png"}) {
        SCOPED_TRACE(name);
        const std::string path = (kAssets / name).string();
        eng::PixelBuffer full = eng::Assets::decodePicture(path);
        // The last argument, 1, asks for half size.
        eng::PixelBuffer half = eng::Assets::decodePicture(path, nullptr, 1);
        ASSERT_TRUE(full);
        ASSERT_TRUE(half);
        // An odd width rounds up: 5 pixels become 3, the last one covering a single source column.
        EXPECT_EQ(half.width(), (full.width() + 1) / 2);
        double sum = 0;
        long long n = 0;
        // Every third pixel both ways is enough for a mean. The last row and column are left out
        // because with an odd full size they have no second source line: at height 5, half row 2
        // would need full rows 4 and 5.
        for (int y = 0; y + 1 < half.height(); y += 3)
            for (int x = 0; x + 1 < half.width(); x += 3) {
                const std::uint8_t* h = half.row(y) + x * 4;
                for (int c = 0; c < 3; ++c) {
                    // Half pixel x covers full pixels 2x and 2x + 1, which start at bytes 8x and
                    // 8x + 4. Adding 2 rounds to nearest: 10, 10, 11, 11 gives 44 / 4 = 11.
                    const int avg = (full.row(2 * y)[8 * x + c] + full.row(2 * y)[8 * x + 4 + c] +
                                     full.row(2 * y + 1)[8 * x + c] + full.row(2 * y + 1)[8 * x + 4 + c] + 2) / 4;
                    sum += std::abs(avg - h[c]);
                    ++n;
                }
            }
        // A mean difference below 3 levels out of 255, not equality, because scaled JPEG decoding
        // does not average finished pixels.
        EXPECT_LT(sum / n, 3.0);
    }
}

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
// which the size checks in the test catch.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so the file is complete on disk before
// the engine opens it.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// The checksum PNG puts after each chunk, taken over the chunk's type and data but not its length.
// The term 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial
// is applied without a branch.
std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t c = 0xffffffffu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// PNG stores its numbers high byte first: 12000 is 0x2ee0 and becomes 00 00 2e e0.
std::string be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A PNG that claims a size in its header, with image data that is never read.
std::string pngClaiming(std::uint32_t w, std::uint32_t h) {
    // The explicit length 5 is needed because the literal contains zero bytes, where a plain
    // conversion from a C string would stop.
    std::string ihdr = "IHDR" + be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5);
    std::string png = "\x89PNG\r\n\x1a\n";
    // The length field counts the data without the type: 4 + 4 + 5 = 13. The checksum is correct,
    // so a refusal comes from the claimed size and not from a damaged header.
    png += be32(13) + ihdr + be32(crc32(ihdr));
    const std::string idat = std::string("IDAT") + "\x78\x9c\x03\x00";
    png += be32(4) + idat + be32(crc32(idat));
    const std::string iend = "IEND";
    png += be32(0) + iend + be32(crc32(iend));
    return png;
}

}  // namespace

// What a damaged picture file gives: one warning naming it, and what is drawn.
TEST(DisplayDecode, DamagedFilesGiveAWarningAndTheFallback) {
    const std::string png = readBytes(kAssets / "skerrowsprites" / "flags@2x.png");
    const std::string jpeg = readBytes(kAssets / "puzzle1@2x.jpg");
    // Besides catching missing assets, this keeps the fixed offsets and cuts below (40, 100, half
    // the size) inside the data.
    ASSERT_GT(png.size(), 1000u);
    ASSERT_GT(jpeg.size(), 1000u);
    std::string badCrc = png;
    badCrc[40] = static_cast<char>(badCrc[40] ^ 0x55);  // inside the first data chunk
    std::string badData = png;
    // Damage inside the image data with the chunk's checksum made to fit again.
    {
        const size_t at = badData.find("IDAT");
        ASSERT_NE(at, std::string::npos);
        // The chunk's length is in the four bytes before its type. The casts to unsigned char stop
        // bytes of 0x80 and above from being sign-extended into the other positions.
        const std::uint32_t len = (static_cast<unsigned char>(badData[at - 4]) << 24) |
                                  (static_cast<unsigned char>(badData[at - 3]) << 16) |
                                  (static_cast<unsigned char>(badData[at - 2]) << 8) |
                                  static_cast<unsigned char>(badData[at - 1]);
        // Data starts at at + 4, so its first six bytes stay intact, and from there one byte in
        // seven is overwritten up to the end of the chunk's data.
        for (size_t i = at + 10; i < at + 4 + len; i += 7) badData[i] = static_cast<char>(0xff);
        // The sum covers type and data, 4 + len bytes, and replaces the four bytes right after
        // them. Without it the decoder would stop at the checksum and the inflate error would go
        // untested.
        const std::string crc = be32(crc32(badData.substr(at, 4 + len)));
        badData.replace(at + 4 + len, 4, crc);
    }
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;  // part of the warning
        bool drawn;        // whether anything of it is drawn
    };
    const Case cases[] = {
        {"PNG cut in half", png.substr(0, png.size() / 2), "truncated PNG", false},
        {"PNG cut after its header", png.substr(0, 40), "truncated PNG", false},
        {"PNG with a bad checksum", badCrc, "bad checksum", false},
        {"PNG whose image data does not inflate", badData, "damaged PNG", false},
        {"empty file", "", "cannot read image", false},
        {"random bytes", std::string(3000, '\x5a'), "not a picture", false},
        {"12000 x 12000 picture", pngClaiming(12000, 12000), "too large", false},
        {"9000 x 100 picture", pngClaiming(9000, 100), "too large", false},
        {"PNG of no pixels", pngClaiming(0, 10), "damaged picture", false},
        {"JPEG cut short: the part that is there shows", jpeg.substr(0, jpeg.size() / 2), "damaged JPEG", true},
        {"JPEG cut in its header", jpeg.substr(0, 100), "cannot read image", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DisplayHost host(960, 640);
        eng::Engine& e = host.engine();
        // The JPEG cases are written under a .png name as well; the warnings expected for them
        // show that the content, not the extension, selects the decoder.
        writeBytes(host.assets() / "pic@2x.png", c.bytes);
        testing::internal::CaptureStderr();
        eng::Image* img = e.newImage(nullptr, "pic.png", 385, 320);
        img->anchorX = img->anchorY = 0;
        // With the anchor at the top-left corner, pixel (100, 40) is unit (50, 20) of the picture,
        // near its top, where a JPEG cut in half still has data. The capture ends after this draw,
        // so the single warning covers loading and drawing together.
        const Rgba top = host.pixel(100, 40);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_NE(err.find("pic@2x.png"), std::string::npos) << err;
        // The background is black, so a black pixel means that nothing of the picture was drawn.
        EXPECT_EQ(!near(top, kBlack), c.drawn) << top;
        // Drawing again neither warns again nor breaks.
        testing::internal::CaptureStderr();
        host.pixel(0, 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}
