#pragma once
// Automatic screenshots in packed raw form: a small header and the frame's RGB bytes, compressed like
// the chunk files. Written by a job so the frame loop does not wait for the file.

#include <cstdint>
#include <string>

namespace zoru {
class FileSystem;
}

namespace grid {

struct PackedScreenshotJob
{
    std::string path;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytes_per_pixel = 3;
    std::string pixels; // rows of RGB triples, width x height x bytes_per_pixel bytes
    bool crop = false;
    // In window pixels.
    int32_t crop_x = 0;
    int32_t crop_y = 0;
    int32_t crop_width = 0;
    int32_t crop_height = 0;
    // Internal resolution divided by window size, from the graphics device when the job is made.
    float scale_x = 1.0f;
    float scale_y = 1.0f;
};

// Header (1, width, height, bytes per pixel as uint32 little-endian) + the chunk file container of
// the pixel bytes, after an optional crop (clamped to the picture). False (logged) when the pixels do
// not match the size or the file could not be written; the previous file is then untouched.
bool WritePackedScreenshot(zoru::FileSystem& file_system, PackedScreenshotJob& job);

} // namespace grid
