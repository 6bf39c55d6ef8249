#pragma once
// Cairo surfaces at a density, and writing them out as PNG or JPEG.
#include <cairo.h>

#include <functional>
#include <string>

namespace gen {

// Draws in content units; the canvas is scaled to the density beforehand.
using Draw = std::function<void(cairo_t*)>;

// An owned cairo image surface.
class Surface {
public:
    Surface(int width, int height, cairo_format_t format = CAIRO_FORMAT_ARGB32);
    ~Surface();
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&&) = delete;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    cairo_surface_t* get() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    cairo_surface_t* surface_;
    int width_, height_;
};

// A width x height content-unit canvas at `density` pixels per unit, drawn by `draw`.
Surface render(int width, int height, int density, const Draw& draw,
               cairo_format_t format = CAIRO_FORMAT_ARGB32);

// Writes RGBA (from ARGB32), RGB (from RGB24) or greyscale (from A8) PNG.
void writePng(const Surface& surface, const std::string& path);
void writeJpeg(const Surface& surface, const std::string& path, int quality = 90);
// PNG for names ending in ".png", JPEG otherwise.
void writeImage(const Surface& surface, const std::string& path);

// Creates the folders of a file path.
void makeParentDirs(const std::string& path);

}  // namespace gen
