#pragma once
// Reading back what the generator wrote: image sizes and greyscale mask pixels.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// Pixel size of a PNG or JPEG file; false when it cannot be read.
bool imageSize(const std::string& path, int& width, int& height);

// A PNG decoded to one 8-bit channel (grey, or the luminance of colour).
struct GreyImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint8_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return pixels[static_cast<size_t>(y) * width + x];
    }
};
bool readGreyPng(const std::string& path, GreyImage& out);

}  // namespace assetgen
