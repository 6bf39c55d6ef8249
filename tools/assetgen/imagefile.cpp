/*
 * Finds an image's size from its header bytes without decoding it, and uses libpng's simplified
 * API when the grey pixels themselves are needed.
 */
#include "assetgen/imagefile.hpp"

#include <png.h>

#include <cstdio>
#include <fstream>

namespace assetgen {

bool imageSize(const std::string& path, int& width, int& height) {
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto be16 = [&](size_t i) { return (d[i] << 8) | d[i + 1]; };
    auto be32 = [&](size_t i) { return (be16(i) << 16) | be16(i + 2); };
    if (d.size() >= 24 && d[0] == 0x89 && d[1] == 'P' && d[2] == 'N' && d[3] == 'G') {
        width = be32(16);
        height = be32(20);
        return true;
    }
    if (d.size() < 4 || d[0] != 0xff || d[1] != 0xd8) return false;
    // JPEG: walk the markers to the frame header.
    size_t i = 2;
    // The size fields end at i + 8, so this bound keeps the reads inside the data.
    while (i + 9 < d.size()) {
        if (d[i] != 0xff) return false;
        const unsigned marker = d[i + 1];
        // These are the frame headers; C4, C8 and CC lie in the same range but carry no size.
        if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
            height = be16(i + 5);
            width = be16(i + 7);
            return true;
        }
        // The stored length counts its own two bytes but not the marker: 16 moves on by 18.
        i += 2 + static_cast<size_t>(be16(i + 2));
    }
    return false;
}

bool readGreyPng(const std::string& path, GreyImage& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_GRAY;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        // A failed read can leave libpng's state allocated.
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace assetgen
