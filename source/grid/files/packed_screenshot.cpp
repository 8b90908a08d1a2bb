/*
 * Writes one raw frame as a file: the pixel count is checked against the stated size, the crop is
 * applied in place, and a plain 16-byte header is joined to the compressed pixels and written in
 * one call. The job is working storage, not just input: a crop rewrites its size and pixels but
 * leaves the crop fields set, so passing the same job again would crop the cropped picture.
 */
#include "grid/files/packed_screenshot.h"

#include "grid/files/chunk_file.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"
#include "zoru/fileio/ifile_device.h"

#include <algorithm>
#include <cmath>

namespace grid {

namespace {

// Moves the crop rectangle's rows to the start of the buffer. The rectangle is clamped to the
// picture: a crop reaching outside it must not read past the pixels.
void CropPixels(PackedScreenshotJob& job)
{
    // Window pixels become picture pixels here: crop_x 100 at scale 1.5 gives column 150.
    const int32_t x0 = std::clamp(static_cast<int32_t>(std::lround(job.crop_x * job.scale_x)), 0, job.width);
    const int32_t y0 = std::clamp(static_cast<int32_t>(std::lround(job.crop_y * job.scale_y)), 0, job.height);
    // The far edge is rounded from the scaled sum, so crops that touch in the window share an edge
    // in the picture: x 1, width 1 at scale 1.5 spans columns 2 to 3. The lower bound x0 turns a
    // negative crop width into an empty picture.
    const int32_t x1 = std::clamp(
        static_cast<int32_t>(std::lround((job.crop_x + job.crop_width) * job.scale_x)), x0, job.width);
    const int32_t y1 = std::clamp(
        static_cast<int32_t>(std::lround((job.crop_y + job.crop_height) * job.scale_y)), y0, job.height);
    const size_t row_bytes = static_cast<size_t>(x1 - x0) * job.bytes_per_pixel;
    const size_t stride = static_cast<size_t>(job.width) * job.bytes_per_pixel;
    // Top to bottom, because a row's new place is never after its old one; the other way round
    // would overwrite rows still to be moved.
    for (int32_t y = y0; y < y1; ++y) {
        const size_t from = y * stride + static_cast<size_t>(x0) * job.bytes_per_pixel;
        std::copy_n(job.pixels.begin() + from, row_bytes, job.pixels.begin() + (y - y0) * row_bytes);
    }
    // The header is written from these fields, so they must change together with the buffer.
    job.width = x1 - x0;
    job.height = y1 - y0;
    job.pixels.resize(row_bytes * (y1 - y0));
}

} // namespace

bool WritePackedScreenshot(zoru::FileSystem& file_system, PackedScreenshotJob& job)
{
    // The signs are tested before the casts to size_t, which would turn a negative side into a
    // huge one. A 4 x 2 picture of 3-byte pixels needs exactly 24 bytes; 0 x 0 with no pixels
    // passes.
    const bool sized = job.width >= 0 && job.height >= 0 && job.bytes_per_pixel > 0 &&
                       job.pixels.size() == static_cast<size_t>(job.width) * job.height * job.bytes_per_pixel;
    if (!sized) {
        logger_error << "Error! Packed screenshot " << job.path << " - pixels do not match " << job.width
                     << " x " << job.height << "\n";
        return false;
    }
    // Only skips needless work: 1280 window pixels at scale 1.5 are exactly the 1920 of the
    // picture. If float rounding misses the match, CropPixels clamps to the picture anyway.
    const bool whole = job.crop_x == 0 && job.crop_y == 0 && job.crop_width * job.scale_x == job.width &&
                       job.crop_height * job.scale_y == job.height;
    if (job.crop && !whole) {
        CropPixels(job);
    }
    std::string file;
    PutUint32LittleEndian(file, 1);
    PutUint32LittleEndian(file, static_cast<uint32_t>(job.width));
    PutUint32LittleEndian(file, static_cast<uint32_t>(job.height));
    PutUint32LittleEndian(file, static_cast<uint32_t>(job.bytes_per_pixel));
    std::string packed;
    if (!EncodeCompressedFile(job.pixels, packed)) {
        return false;
    }
    file += packed;
    // The path is first touched here, after the encoding has succeeded, so the earlier failures
    // leave an existing file alone.
    const int written = file_system.WriteWholeFile(job.path, file.data(), static_cast<uint32_t>(file.size()),
                                                   zoru::write_flags::WRITE, zoru::LOCATION_WORKING_DIR);
    if (written != 1) {
        logger_error << "Error! Packed screenshot - could not write " << job.path << "\n";
        return false;
    }
    return true;
}

} // namespace grid
