// Counts the cells of one material in a rectangle of the saved world, read from its chunk files with the
// game's own reader, for scenario runs:
//
//   chunk_cell_checker <world folder> <material> <x0> <y0> <x1> <y1>
//
// prints "cells: " and the number of cells of that material with x0 <= x < x1 and y0 <= y < y1 (world cells;
// a chunk without a file counts none), then "body cells: " and the number of cells of the saved bodies of
// that material that lie there (a body is saved with the chunk its origin is in: one in a chunk the
// rectangle does not touch is not read). Exits 0 on success; 1, with the reason on standard error, when a
// chunk file that is there does not read whole.

#include "grid/cells/cell_factory.h"
#include "grid/files/chunk_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kChunkSide = 512;    // cells
constexpr uint8_t kPaletteMask = 0x7F; // the high bit marks a custom colour

int32_t ChunkOrigin(int32_t value)
{
    return static_cast<int32_t>(std::floor(static_cast<double>(value) / kChunkSide)) * kChunkSide;
}

// The cells of the image's saved bodies of the material that lie in the rectangle: each pixel of a body
// at its origin plus the pixel's place turned by the body's angle.
long BodyCellsIn(const grid::WorldChunkImage& image, int32_t material, int32_t x0, int32_t y0, int32_t x1,
                 int32_t y1)
{
    long count = 0;
    for (const grid::ChunkBodyRecord& body : image.mExtra) {
        if (body.material != material) {
            continue;
        }
        const float c = std::cos(body.angle);
        const float s = std::sin(body.angle);
        for (int32_t j = 0; j < body.image.GetHeight(); ++j) {
            for (int32_t i = 0; i < body.image.GetWidth(); ++i) {
                if (body.image.GetData()[i + j * body.image.GetWidth()] == 0) {
                    continue;
                }
                const float x = body.x + c * static_cast<float>(i) - s * static_cast<float>(j);
                const float y = body.y + s * static_cast<float>(i) + c * static_cast<float>(j);
                count += x >= static_cast<float>(x0) && x < static_cast<float>(x1) &&
                                 y >= static_cast<float>(y0) && y < static_cast<float>(y1)
                             ? 1
                             : 0;
            }
        }
    }
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: chunk_cell_checker <world folder> <material> <x0> <y0> <x1> <y1>\n");
        return 1;
    }
    const int32_t x0 = std::atoi(args[2].c_str());
    const int32_t y0 = std::atoi(args[3].c_str());
    const int32_t x1 = std::atoi(args[4].c_str());
    const int32_t y1 = std::atoi(args[5].c_str());
    // The reader looks each palette name up in a registry; an empty one serves (names stay as read).
    CellFactory names;
    // The one name it knows: the saved bodies' materials map to its id or to none.
    const int32_t material = names.AddType(args[1]);
    std::map<std::pair<int32_t, int32_t>, std::unique_ptr<grid::WorldChunkImage>> chunks;
    long count = 0;
    long body_count = 0;
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
            const std::pair<int32_t, int32_t> origin(ChunkOrigin(x), ChunkOrigin(y));
            auto found = chunks.find(origin);
            if (found == chunks.end()) {
                const std::string path = args[0] + "/world_" + std::to_string(origin.first) + "_" +
                                         std::to_string(origin.second) + ".png_tovik";
                std::unique_ptr<grid::WorldChunkImage> image;
                if (std::filesystem::exists(path)) {
                    std::ifstream stream(path, std::ios::binary);
                    std::stringstream content;
                    content << stream.rdbuf();
                    image = std::make_unique<grid::WorldChunkImage>(kChunkSide, kChunkSide, &names);
                    if (!grid::ReadChunkImage(content.str(), *image, path)) {
                        std::fprintf(stderr, "cannot read %s\n", path.c_str());
                        return 1;
                    }
                    body_count += BodyCellsIn(*image, material, x0, y0, x1, y1);
                }
                found = chunks.emplace(origin, std::move(image)).first;
            }
            const grid::WorldChunkImage* image = found->second.get();
            if (!image) {
                continue;
            }
            const int32_t lx = x - origin.first;
            const int32_t ly = y - origin.second;
            if (lx >= image->mCells.GetWidth() || ly >= image->mCells.GetHeight()) {
                continue;
            }
            const size_t index = image->mCells.GetData()[lx + ly * image->mCells.GetWidth()] & kPaletteMask;
            if (index < image->mMaterialNames.size() && image->mMaterialNames[index] == args[1]) {
                ++count;
            }
        }
    }
    // The reader reports the palette names it does not know on the log, which shares standard output.
    std::printf("cells: %ld\nbody cells: %ld\n", count, body_count);
    return 0;
}
