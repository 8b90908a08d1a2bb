// Counts the cells of one material in a rectangle of the saved world, read from its chunk files with the
// game's own reader, for scenario runs:
//
//   chunk_cell_checker <world folder> <material> <x0> <y0> <x1> <y1>
//
// prints "cells: " and the number of cells of that material with x0 <= x < x1 and y0 <= y < y1 (world cells;
// a chunk without a file counts none), then "body cells: " and the number of cells of the saved bodies of
// that material that lie there (a body is saved with the chunk its origin is in: one in a chunk the
// rectangle does not touch is not read), then "unheld cells: " and the number of those loose cells with
// nothing under them (air, or no chunk file, directly below and at both places diagonally below: a cell
// on a slope leans on the one below its side). Exits 0 on success; 1, with the reason on
// standard error, when a chunk file that is there does not read whole.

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

// The saved chunk images by origin, read once each; null for a chunk without a file.
class SavedChunks
{
public:
    SavedChunks(std::string folder, CellFactory& names) : mFolder(std::move(folder)), mNames(names) {}

    // The chunk holding (x, y); false when a file that is there does not read.
    bool Find(int32_t x, int32_t y, const grid::WorldChunkImage*& image, bool& first_read)
    {
        const std::pair<int32_t, int32_t> origin(ChunkOrigin(x), ChunkOrigin(y));
        first_read = false;
        auto found = mChunks.find(origin);
        if (found == mChunks.end()) {
            const std::string path = mFolder + "/world_" + std::to_string(origin.first) + "_" +
                                     std::to_string(origin.second) + ".png_tovik";
            std::unique_ptr<grid::WorldChunkImage> read;
            if (std::filesystem::exists(path)) {
                std::ifstream stream(path, std::ios::binary);
                std::stringstream content;
                content << stream.rdbuf();
                read = std::make_unique<grid::WorldChunkImage>(kChunkSide, kChunkSide, &mNames);
                if (!grid::ReadChunkImage(content.str(), *read, path)) {
                    std::fprintf(stderr, "cannot read %s\n", path.c_str());
                    return false;
                }
                first_read = true;
            }
            found = mChunks.emplace(origin, std::move(read)).first;
        }
        image = found->second.get();
        return true;
    }

    // The material name of the loose cell at (x, y); null without a chunk.
    const std::string* NameAt(int32_t x, int32_t y)
    {
        const grid::WorldChunkImage* image = nullptr;
        bool first_read = false;
        if (!Find(x, y, image, first_read) || !image) {
            return nullptr;
        }
        const int32_t lx = x - ChunkOrigin(x);
        const int32_t ly = y - ChunkOrigin(y);
        if (lx >= image->mCells.GetWidth() || ly >= image->mCells.GetHeight()) {
            return nullptr;
        }
        const size_t index = image->mCells.GetData()[lx + ly * image->mCells.GetWidth()] & kPaletteMask;
        return index < image->mMaterialNames.size() ? &image->mMaterialNames[index] : nullptr;
    }

private:
    std::string mFolder;
    CellFactory& mNames;
    std::map<std::pair<int32_t, int32_t>, std::unique_ptr<grid::WorldChunkImage>> mChunks;
};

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
    SavedChunks chunks(args[0], names);
    long count = 0;
    long body_count = 0;
    long unheld = 0;
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
            const grid::WorldChunkImage* image = nullptr;
            bool first_read = false;
            if (!chunks.Find(x, y, image, first_read)) {
                return 1;
            }
            if (first_read) {
                body_count += BodyCellsIn(*image, material, x0, y0, x1, y1);
            }
            const std::string* name = chunks.NameAt(x, y);
            if (!name || *name != args[1]) {
                continue;
            }
            ++count;
            const auto empty = [&chunks, y](int32_t at) {
                const std::string* below = chunks.NameAt(at, y + 1);
                return !below || *below == "air";
            };
            unheld += empty(x) && empty(x - 1) && empty(x + 1) ? 1 : 0;
        }
    }
    // The reader reports the palette names it does not know on the log, which shares standard output.
    std::printf("cells: %ld\nbody cells: %ld\nunheld cells: %ld\n", count, body_count, unheld);
    return 0;
}
