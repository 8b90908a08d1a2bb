#pragma once
// What the image generators share: a colour from its channels, and a PNG written pixel by pixel from a
// function of (x, y). Header only: each generator is a program of its own.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stb/stb_image_write.h>
#include <string>
#include <vector>

inline uint32_t Rgba(int r, int g, int b, int a = 255)
{
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16) |
           (static_cast<uint32_t>(a) << 24);
}

// Writes a w x h RGBA image (its folder made when missing); false, with a message, when it cannot.
inline bool WritePixelPng(const std::string& path, int w, int h,
                          const std::function<uint32_t(int, int)>& pixel)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            pixels[static_cast<size_t>(x + y * w)] = pixel(x, y);
        }
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4)) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        return false;
    }
    return true;
}
