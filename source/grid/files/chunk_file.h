#pragma once
// Chunk files: the cells, custom colours and cell bodies of one 512 x 512 chunk, saved when the chunk
// streams out and read back instead of generating it anew.
//
// File: stored size S, payload size N and the CRC-32 of the N payload bytes (uint32 little-endian
// each), then S bytes: the payload itself when N < 128, else a FastLZ block of it, marked by the top
// bit of the stored size (S | 0x80000000); files written before FastLZ hold an LZ4 block with that bit
// clear, and still read. The payload is the big-endian serial stream of WorldChunkImage::BitSerialize.
// Readers check every size and count against the bytes that are there, and the payload against its
// checksum: a damaged file is logged and read as nothing.

#include "grid/core/grid_chunk_map.h"
#include "grid/files/chunk_palette.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

class CellFactory;

namespace network_utils {
class ISerializer;
}

namespace zoru {
class FileSystem;
}

namespace grid {

class IGridWorld;

constexpr int32_t kChunkFileVersion = 8;
// Payloads below this size are stored as they are.
constexpr uint32_t kChunkFileRawLimit = 128;

// The in-memory form of one chunk file; the bodies are mExtra.
class WorldChunkImage : public MaterialPaletteGrid
{
public:
    WorldChunkImage(int32_t width, int32_t height, const CellFactory* factory);

    uint8_t GetFileIndex(int32_t material) { return GetPaletteIndex(material); }
    // One code path for saving and loading. Loading fails the stream on any size or count that the
    // remaining bytes cannot hold; the caller checks HasFailed and then discards the image.
    void BitSerialize(network_utils::ISerializer* stream);
    // Back to the construction values, construction size included.
    void Reset();

    int32_t mColorCursor = 0;

private:
    int32_t mInitialWidth = 0;
    int32_t mInitialHeight = 0;
};

// "??SAV/world/world_X_Y.png_tovik" with X, Y the world cell coordinates of the chunk's top-left cell.
std::string ChunkFilePath(int32_t chunk_x, int32_t chunk_y, int32_t chunk_shift = 9);

// The lowest byte decremented, or set to 1 when it is 0; the other bytes kept.
uint32_t NudgeColor(uint32_t color);

// Loose cells of a chunk that wait outside its grid (pushed aside by a body), by their index
// x + y * width in the chunk.
using WaitingCellsByIndex = std::unordered_map<int32_t, ICell*>;

// The writer's cell walk: one byte per cell of `chunk` (row by row) into `image`, a waiting cell in
// place of its slot's cell. The cells are left where they are. False (logged) when the chunk has more
// materials than the palette can name.
bool FillChunkImage(const GridChunk& chunk, WorldChunkImage& image, const WaitingCellsByIndex& waiting = {});

// Appends a 32-bit value in little-endian order, as the container headers store their sizes.
void PutUint32LittleEndian(std::string& out, uint32_t value);

// Header + (compressed) payload, and back. Decoding logs and returns false for any header that does
// not fit the bytes and for a payload that does not match its checksum; it never allocates more than
// the header's payload size, which is bounded.
bool EncodeCompressedFile(const std::string& payload, std::string& file);
bool DecodeCompressedFile(const std::string& file, std::string& payload, const std::string& name);
// Whole-file write through the file system (temporary file + rename); false (logged) on failure.
bool WriteCompressedFile(zoru::FileSystem& file_system, const std::string& path, const std::string& payload);
bool ReadCompressedFile(zoru::FileSystem& file_system, const std::string& path, std::string& payload);

// Serialises and writes the image, then deletes it. False (logged) when the image cannot be saved
// faithfully or the write failed; the previous file is then untouched.
bool SaveChunkImageToFile(zoru::FileSystem& file_system, const std::string& path,
                          std::unique_ptr<WorldChunkImage> image);
// Reads file bytes into the image. False (logged) for a damaged file; the image is then Reset.
bool ReadChunkImage(const std::string& file, WorldChunkImage& image, const std::string& name);
bool LoadChunkImageFromFile(zoru::FileSystem& file_system, const std::string& path, WorldChunkImage& image);

// The age of a non-gas cell read from a chunk file (frames, counted from the frame of `world`), so
// that it does not count as fresh.
constexpr int32_t kLoadedCellAge = 10000;

// The loader's cell step: creates the image's cells in `chunk`, whose top-left cell is at world
// (world_x, world_y), within the smaller of the two sizes. Unknown, out-of-palette and solid
// materials create nothing (a custom colour is still consumed). Non-gas cells get kLoadedCellAge.
// Burnable liquid beside a flame starts burning (the file does not keep which cells burn).
void PlaceChunkImageCells(IGridWorld* world, WorldChunkImage& image, GridChunk& chunk, int32_t world_x,
                          int32_t world_y);

} // namespace grid
