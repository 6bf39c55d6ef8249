/*
 * Draws onto cairo surfaces and encodes their pixels as PNG or JPEG files. Surface owns the pixel
 * memory, and render fills one through a callback that works in content units. Both writers first
 * pass the surface through rowsOf, which turns cairo's padded, premultiplied pixels into packed
 * straight bytes. They then create the folders, open the output through File and feed rows to the
 * codec. Failures to make a surface, open a file or encode a PNG surface as std::runtime_error.
 */
#include "gen/canvas.hpp"

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace gen {

Surface::Surface(int width, int height, cairo_format_t format)
    : surface_(cairo_image_surface_create(format, width, height)), width_(width), height_(height) {
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " surface");
}

Surface::~Surface() {
    if (surface_) cairo_surface_destroy(surface_);
}

// The source gives up its pointer, so its destructor skips the destroy and the surface is released
// once, by the new owner.
Surface::Surface(Surface&& other) noexcept : surface_(other.surface_), width_(other.width_), height_(other.height_) {
    other.surface_ = nullptr;
}

// Pixel size is units times density, so 385x320 at density 2 makes 770x640 pixels while the
// callback still draws in a 385x320 space. The flush must come before the pixels are read
// directly, as rowsOf does.
Surface render(int width, int height, int density, const Draw& draw, cairo_format_t format) {
    Surface s(width * density, height * density, format);
    cairo_t* cr = cairo_create(s.get());
    cairo_scale(cr, density, density);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s.get());
    return s;
}

void makeParentDirs(const std::string& path) {
    std::filesystem::path p(path);
    // A bare file name has no parent, and create_directories is not called with an empty path.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
}

namespace {

struct File {
    FILE* f;
    explicit File(const std::string& path) : f(std::fopen(path.c_str(), "wb")) {
        if (!f) throw std::runtime_error("cannot write " + path);
    }
    ~File() {
        if (f) std::fclose(f);
    }
};

// Straight (not premultiplied) RGBA rows from a surface.
std::vector<unsigned char> rowsOf(const Surface& s, int& channels) {
    cairo_surface_t* cs = s.get();
    const cairo_format_t format = cairo_image_surface_get_format(cs);
    // Cairo pads rows, so the source advances by stride while the output is packed. An A8 row of
    // 385 pixels takes 388 bytes in the surface but 385 in the result.
    const int w = s.width(), h = s.height(), stride = cairo_image_surface_get_stride(cs);
    const unsigned char* data = cairo_image_surface_get_data(cs);
    channels = format == CAIRO_FORMAT_A8 ? 1 : format == CAIRO_FORMAT_RGB24 ? 3 : 4;
    std::vector<unsigned char> out(static_cast<size_t>(w) * h * channels);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = data + static_cast<size_t>(y) * stride;
        unsigned char* o = out.data() + static_cast<size_t>(y) * w * channels;
        for (int x = 0; x < w; ++x) {
            if (channels == 1) {
                o[x] = row[x];
                continue;
            }
            // Cairo keeps a pixel as one native-endian 32-bit word, so shifting the whole word
            // finds the channels on either byte order. RGB24 leaves its top byte undefined, hence
            // the fixed 255.
            const uint32_t px = reinterpret_cast<const uint32_t*>(row)[x];
            unsigned a = channels == 4 ? (px >> 24) & 0xff : 255;
            unsigned r = (px >> 16) & 0xff, g = (px >> 8) & 0xff, b = px & 0xff;
            // Undoes the premultiplication with rounding: a stored red of 64 at alpha 128 gives
            // (64 * 255 + 64) / 128 = 128. Alpha 0 would divide by zero, and 255 needs no change.
            if (channels == 4 && a > 0 && a < 255) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            unsigned char* q = o + static_cast<size_t>(x) * channels;
            q[0] = static_cast<unsigned char>(r > 255 ? 255 : r);
            q[1] = static_cast<unsigned char>(g > 255 ? 255 : g);
            q[2] = static_cast<unsigned char>(b > 255 ? 255 : b);
            if (channels == 4) q[3] = static_cast<unsigned char>(a);
        }
    }
    return out;
}

}  // namespace

void writePng(const Surface& surface, const std::string& path) {
    int channels = 4;
    std::vector<unsigned char> pixels = rowsOf(surface, channels);
    makeParentDirs(path);
    File file(path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here. The pixel vector and File are built before this
    // point, so the jump skips no destructors and the throw releases both.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG error writing " + path);
    }
    png_init_io(png, file.f);
    png_set_compression_level(png, 6);
    const int type = channels == 1 ? PNG_COLOR_TYPE_GRAY : channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA;
    png_set_IHDR(png, info, surface.width(), surface.height(), 8, type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < surface.height(); ++y)
        png_write_row(png, pixels.data() + static_cast<size_t>(y) * surface.width() * channels);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

void writeJpeg(const Surface& surface, const std::string& path, int quality) {
    int channels = 4;
    std::vector<unsigned char> pixels = rowsOf(surface, channels);
    std::vector<unsigned char> rgb(static_cast<size_t>(surface.width()) * surface.height() * 3);
    // Grey is copied into all three channels. Alpha is dropped rather than blended with a
    // background, so a half-transparent pixel keeps its full straight colour.
    for (size_t i = 0, n = static_cast<size_t>(surface.width()) * surface.height(); i < n; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = pixels[i * channels + (channels == 1 ? 0 : c)];
    makeParentDirs(path);
    File file(path);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error manager has to be in place before jpeg_create_compress, which already reports
    // through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file.f);
    cinfo.image_width = static_cast<JDIMENSION>(surface.width());
    cinfo.image_height = static_cast<JDIMENSION>(surface.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; quality and optimize_coding
    // come after, or the defaults would overwrite them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = rgb.data() + static_cast<size_t>(cinfo.next_scanline) * surface.width() * 3;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
}

void writeImage(const Surface& surface, const std::string& path) {
    // The length test keeps size() - 4 from wrapping on short names. The match is case-sensitive,
    // so ".PNG" is written as JPEG.
    if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".png") == 0)
        writePng(surface, path);
    else
        writeJpeg(surface, path);
}

}  // namespace gen
