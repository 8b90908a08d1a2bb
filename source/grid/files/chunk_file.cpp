/*
 * Turns a chunk's cells into a checksummed file and back. On the way out, `FillChunkImage` builds
 * an image, `BitSerialize` makes it a payload, and `EncodeCompressedFile` adds the header and
 * compresses all but short payloads. On the way in, the header, block and checksum are checked
 * before `BitSerialize` reads the payload, and `PlaceChunkImageCells` then creates the cells. Both
 * walks go row by row, because custom colours are stored as a bare list and matched to cells by
 * order alone.
 */
#include "grid/files/chunk_file.h"

#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/core/igrid_world.h"
#include "grid/files/fastlz_block.h"
#include "reflection/serializer.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"
#include "zoru/fileio/ifile_device.h"

#include <algorithm>
#include <lz4.h>
#include <zlib.h>

namespace grid {

// Appends the lowest byte first: 0x80000200 becomes 00 02 00 80. Existing content of `out` is
// kept, so the order of the calls sets the header layout.
void PutUint32LittleEndian(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

namespace {

// Stored size, payload size and the payload's CRC-32, little-endian each.
constexpr size_t kHeaderBytes = 12;
// A real chunk payload is about 0.3 MiB (cells) plus colours and bodies; more is a damaged header.
constexpr uint32_t kMaxPayloadBytes = 64u << 20;
// Neither block codec expands its input more than this.
constexpr uint64_t kMaxBlockRatio = 256;
// Set in the stored size of a FastLZ block; files from before it hold an LZ4 block there.
constexpr uint32_t kFastLzFlag = 0x80000000u;

uint32_t GetUint32LittleEndian(const std::string& in, size_t offset)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        // The step through uint8_t stops sign extension: where char is signed, a byte of 0x80
        // would otherwise set all the higher bits too. The caller makes sure that four bytes exist
        // at `offset`.
        value |= static_cast<uint32_t>(static_cast<uint8_t>(in[offset + i])) << (8 * i);
    }
    return value;
}

void SerializeStringList(network_utils::ISerializer* stream, std::vector<std::string>& list)
{
    unsigned int count = static_cast<unsigned int>(list.size());
    stream->IO(count);
    // Four bytes are demanded per entry before the list grows, so a count of 1000 needs 4000 bytes
    // left. On save the check passes and the resize below changes nothing.
    if (stream->HasFailed() || !StreamCanHold(stream, count, 4)) {
        return;
    }
    list.resize(count);
    for (std::string& entry : list) {
        stream->IO(entry);
    }
}

void SerializeColorList(network_utils::ISerializer* stream, std::vector<uint32_t>& list)
{
    unsigned int count = static_cast<unsigned int>(list.size());
    stream->IO(count);
    if (stream->HasFailed() || !StreamCanHold(stream, count, 4)) {
        return;
    }
    list.resize(count);
    for (uint32_t& entry : list) {
        stream->IO(entry);
    }
}

// CRC-32 (zlib's) of the payload: flipped bytes that still decode to the right length are caught.
uint32_t PayloadChecksum(const std::string& payload)
{
    const uLong start = crc32(0L, Z_NULL, 0);
    return static_cast<uint32_t>(
        crc32(start, reinterpret_cast<const Bytef*>(payload.data()), static_cast<uInt>(payload.size())));
}

// The block after the header into the payload, whose size the header gives (checked by the caller).
bool DecompressBlock(const std::string& file, std::string& payload, const std::string& name)
{
    const uint32_t stored_word = GetUint32LittleEndian(file, 0);
    const uint32_t stored = stored_word & ~kFastLzFlag;
    const uint32_t size = GetUint32LittleEndian(file, 4);
    bool decoded = false;
    // The flag picks the codec. `FastLzDecompress` sizes the payload itself, while LZ4 writes into
    // a buffer that must already have its full size.
    if (stored_word & kFastLzFlag) {
        decoded = FastLzDecompress(file.data() + kHeaderBytes, stored, size, payload);
    } else {
        payload.resize(size);
        // LZ4 returns the number of bytes written, or a negative value for bad input. Only an
        // exact match with the header's size counts, so a block that decodes to fewer bytes is
        // refused as well.
        decoded = LZ4_decompress_safe(file.data() + kHeaderBytes, payload.data(), static_cast<int>(stored),
                                      static_cast<int>(size)) == static_cast<int>(size);
    }
    if (!decoded) {
        logger_error << "Error! Chunk file " << name << " - damaged compressed block\n";
        payload.clear();
        return false;
    }
    return true;
}

bool ChecksumMatches(const std::string& file, const std::string& payload, const std::string& name)
{
    // The checksum covers the decoded payload, not the stored block, so raw and compressed files
    // are tested alike.
    const uint32_t expected = GetUint32LittleEndian(file, 8);
    const uint32_t actual = PayloadChecksum(payload);
    if (actual != expected) {
        logger_error << "Error! Chunk file " << name << " - payload checksum " << actual
                     << " does not match the header's " << expected << "\n";
        return false;
    }
    return true;
}

} // namespace

WorldChunkImage::WorldChunkImage(int32_t width, int32_t height, const CellFactory* factory)
    : MaterialPaletteGrid(width, height, factory), mInitialWidth(width), mInitialHeight(height)
{
}

void WorldChunkImage::Reset()
{
    // A load may have given `mCells` the file's size, so the construction size is restored here.
    // Names and ids restart with one entry each, as index 0 has to mean air in both lists.
    mCells.SetSize(mInitialWidth, mInitialHeight);
    mCells.Fill(0);
    mMaterialNames = {"air"};
    mColors.clear();
    mExtra.clear();
    mMaterialIds = {0};
    mColorCursor = 0;
    mOverflowed = false;
}

void WorldChunkImage::BitSerialize(network_utils::ISerializer* stream)
{
    if (stream->IsSaving()) {
        // Must run before the names are written, because a material found only in a body is added
        // to the palette here. With ids {0, 17}, a body of material 42 gets index 2 and its name
        // goes into the file.
        for (ChunkBodyRecord& body : mExtra) {
            body.material = GetFileIndex(body.material);
        }
    }
    int version = kChunkFileVersion;
    stream->IO(version);
    SerializeByteGrid(stream, mCells);
    if (stream->HasFailed()) {
        return;
    }
    SerializeStringList(stream, mMaterialNames);
    SerializeColorList(stream, mColors);
    SerializeChunkBodyList(stream, mExtra);
    if (stream->HasFailed()) {
        return;
    }
    // Runtime ids are not in the file. They are looked up by name, in palette order, so that a
    // file index can be used directly as an index into `mMaterialIds`.
    if (stream->IsLoading()) {
        mMaterialIds.clear();
        for (const std::string& name : mMaterialNames) {
            mMaterialIds.push_back(mFactory->GetType(name));
        }
    }
    // Runs in both directions: a save gets its runtime ids back, and a load turns file indexes
    // into runtime ids. An index outside the palette, such as 5 with three entries, becomes -1.
    for (ChunkBodyRecord& body : mExtra) {
        const bool named = body.material >= 0 && static_cast<size_t>(body.material) < mMaterialIds.size();
        body.material = named ? mMaterialIds[body.material] : -1;
    }
}

std::string ChunkFilePath(int32_t chunk_x, int32_t chunk_y, int32_t chunk_shift)
{
    // Multiplies in 64 bits instead of shifting, as chunk coordinates may be negative. With a
    // shift of 9, chunk (-1, 2) gives "world_-512_1024".
    const int64_t world_x = int64_t{chunk_x} * (int64_t{1} << chunk_shift);
    const int64_t world_y = int64_t{chunk_y} * (int64_t{1} << chunk_shift);
    return "??SAV/world/world_" + std::to_string(world_x) + "_" + std::to_string(world_y) + ".png_tovik";
}

// The result differs from the input for every colour: 0xff204000 gives 0xff204001, and 0xff204080
// gives 0xff20407f. Only the low byte changes, with no borrow from the next one.
uint32_t NudgeColor(uint32_t color)
{
    const uint32_t low = color & 0xff;
    return (color & 0xffffff00u) | (low == 0 ? 1u : low - 1);
}

// Expects an image of the chunk's size that is new or was Reset, since each custom colour is
// appended to the list already there. After an overflow the walk still runs to its end, and only
// the result reports it.
bool FillChunkImage(const GridChunk& chunk, WorldChunkImage& image, const WaitingCellsByIndex& waiting)
{
    KUVO_ASSERT(chunk.GetWidth() == image.mCells.GetWidth() && chunk.GetHeight() == image.mCells.GetHeight());
    for (int32_t y = 0; y < chunk.GetHeight(); ++y) {
        for (int32_t x = 0; x < chunk.GetWidth(); ++x) {
            // An empty map skips the lookup for each cell. The key is local to the chunk: cell (3,
            // 2) at width 512 has the key 1027.
            const auto found = waiting.empty() ? waiting.end() : waiting.find(x + y * chunk.GetWidth());
            image.SetCell(x, y, found != waiting.end() ? found->second : chunk.Get(x, y));
        }
    }
    return !image.HasOverflowed();
}

bool EncodeCompressedFile(const std::string& payload, std::string& file)
{
    // The same limit as in `DecodeCompressedFile`, so a payload too large to be read back is never
    // written.
    if (payload.size() > kMaxPayloadBytes) {
        logger_error << "Error! Chunk file - payload of " << payload.size() << " bytes is too large\n";
        return false;
    }
    const uint32_t size = static_cast<uint32_t>(payload.size());
    file.clear();
    // A raw file repeats the size in both words and leaves the flag clear: 100 payload bytes make
    // a file of 112.
    if (size < kChunkFileRawLimit) {
        PutUint32LittleEndian(file, size);
        PutUint32LittleEndian(file, size);
        PutUint32LittleEndian(file, PayloadChecksum(payload));
        file += payload;
        return true;
    }
    const std::string block = FastLzCompress(payload);
    // Even a payload at the limit that does not compress grows by only about 1/32, so the top bit
    // is free for the flag.
    PutUint32LittleEndian(file, static_cast<uint32_t>(block.size()) | kFastLzFlag);
    PutUint32LittleEndian(file, size);
    PutUint32LittleEndian(file, PayloadChecksum(payload));
    file += block;
    return true;
}

// `file` and `payload` must be different strings, because the payload is cleared before the file
// is read.
bool DecodeCompressedFile(const std::string& file, std::string& payload, const std::string& name)
{
    payload.clear();
    if (file.size() < kHeaderBytes) {
        logger_error << "Error! Chunk file " << name << " - " << file.size() << " bytes, no header\n";
        return false;
    }
    const uint32_t stored_word = GetUint32LittleEndian(file, 0);
    const uint32_t stored = stored_word & ~kFastLzFlag;
    const uint32_t size = GetUint32LittleEndian(file, 4);
    const bool raw = size < kChunkFileRawLimit;
    // Settles everything before any allocation. The stored size must cover exactly the bytes after
    // the header, so truncated and extended files both fail. A raw file needs equal words, which
    // also rules out the flag. For a block of 100 bytes, a claimed payload above 25600 is refused;
    // the product is taken in 64 bits so that it cannot wrap.
    const bool fits = stored == file.size() - kHeaderBytes && size <= kMaxPayloadBytes &&
                      (raw ? stored_word == size : size <= uint64_t{stored} * kMaxBlockRatio);
    if (!fits) {
        logger_error << "Error! Chunk file " << name << " - header (" << stored_word << ", " << size
                     << ") does not fit its " << file.size() << " bytes\n";
        return false;
    }
    if (raw) {
        payload.assign(file, kHeaderBytes, size);
    } else if (!DecompressBlock(file, payload, name)) {
        return false;
    }
    if (!ChecksumMatches(file, payload, name)) {
        payload.clear();
        return false;
    }
    return true;
}

bool WriteCompressedFile(zoru::FileSystem& file_system, const std::string& path, const std::string& payload)
{
    std::string file;
    if (!EncodeCompressedFile(payload, file)) {
        return false;
    }
    const int written = file_system.WriteWholeFile(path, file.data(), static_cast<uint32_t>(file.size()),
                                                   zoru::write_flags::WRITE, zoru::LOCATION_WORKING_DIR);
    if (written != 1) {
        logger_error << "Error! Chunk file - could not write " << path << "\n";
        return false;
    }
    return true;
}

bool ReadCompressedFile(zoru::FileSystem& file_system, const std::string& path, std::string& payload)
{
    std::string file;
    if (file_system.ReadWholeFileAsString(path, file) == 0) {
        logger_error << "Error! Chunk file - could not read " << path << "\n";
        return false;
    }
    return DecodeCompressedFile(file, payload, path);
}

bool SaveChunkImageToFile(zoru::FileSystem& file_system, const std::string& path,
                          std::unique_ptr<WorldChunkImage> image)
{
    network_utils::CSerialSaver saver;
    image->BitSerialize(&saver);
    // Tested after serialising, not before, since the bodies can add the material that no longer
    // fits. Nothing has been written to disk at this point.
    if (image->HasOverflowed()) {
        logger_error << "Error! Chunk file - " << path << " not saved, too many materials\n";
        return false;
    }
    return WriteCompressedFile(file_system, path, saver.mBuffer);
}

bool ReadChunkImage(const std::string& file, WorldChunkImage& image, const std::string& name)
{
    std::string payload;
    if (!DecodeCompressedFile(file, payload, name)) {
        image.Reset();
        return false;
    }
    network_utils::CSerialLoader loader(payload);
    image.BitSerialize(&loader);
    if (loader.HasFailed()) {
        logger_error << "Error! Chunk file " << name << " - damaged payload\n";
        // A failed load can leave cells and names from the file without matching ids, so the image
        // is emptied before the caller sees it.
        image.Reset();
        return false;
    }
    return true;
}

bool LoadChunkImageFromFile(zoru::FileSystem& file_system, const std::string& path, WorldChunkImage& image)
{
    std::string file;
    if (file_system.ReadWholeFileAsString(path, file) == 0) {
        logger_error << "Error! Chunk file - could not read " << path << "\n";
        image.Reset();
        return false;
    }
    return ReadChunkImage(file, image, path);
}

// Uses up the image's colours through `mColorCursor`, which a load does not set back; an image
// that was placed before needs a Reset first. Slots are overwritten without a look at their old
// pointer, so the chunk should come in empty.
void PlaceChunkImageCells(IGridWorld* world, WorldChunkImage& image, GridChunk& chunk, int32_t world_x,
                          int32_t world_y)
{
    CellFactory* factory = world->GetCellFactory();
    const int32_t width = std::min(chunk.GetWidth(), image.mCells.GetWidth());
    const int32_t height = std::min(chunk.GetHeight(), image.mCells.GetHeight());
    // Bytes are taken in file order over the file's full rows so that colours stay aligned.
    for (int32_t y = 0; y < image.mCells.GetHeight(); ++y) {
        for (int32_t x = 0; x < image.mCells.GetWidth(); ++x) {
            uint8_t byte = image.mCells.Get(x, y);
            // Only a full zero byte is skipped. 0x80, index 0 with a colour, goes on so that its
            // colour is taken from the list.
            if (byte == 0) {
                continue;
            }
            bool has_color = false;
            uint32_t color = 0;
            // 0x83 means palette index 3 plus the next colour. The cursor moves before the tests
            // below can skip the cell; otherwise later cells would get the wrong colours. Once the
            // list has run out, cells keep the colour they were created with.
            if (byte & kCustomColorBit) {
                byte &= kPaletteIndexMask;
                has_color = static_cast<size_t>(image.mColorCursor) < image.mColors.size();
                color = has_color ? image.mColors[image.mColorCursor++] : 0;
            }
            if (x >= width || y >= height || byte >= image.mMaterialIds.size()) {
                continue;
            }
            const int32_t material = image.mMaterialIds[byte];
            CellData* data = material > 0 ? factory->GetCellData(material) : nullptr;
            if (!data || data->cell_type == kCellTypeSolid) {
                continue;
            }
            ICell* cell = NewCell(world, world_x + x, world_y + y, data);
            if (!cell) {
                continue;
            }
            // `NewCell` takes world coordinates, but the slot is found with local ones and the
            // chunk's own width, which may differ from the image's.
            chunk.GetData()[x + y * chunk.GetWidth()] = cell;
            if (data->cell_type != kCellTypeGas) {
                cell->SetAge(kLoadedCellAge);
            }
            if (has_color) {
                // `SetCell` stores a colour only if it differs from the cell's original one. The
                // nudged value given to `SetColors` is never equal to `color`, so the two calls
                // pass different values.
                cell->SetColors(NudgeColor(color));
                cell->SetColor(color);
            }
        }
    }
}

} // namespace grid
