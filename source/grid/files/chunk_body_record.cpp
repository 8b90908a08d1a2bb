/*
 * Saves and loads records through one stream object: `IO` takes a variable by reference and either
 * writes it or fills it in. Errors stay in the stream, so a caller looks at `HasFailed` once a
 * function has returned. On load, a size or count has to pass `StreamCanHold` before a container
 * grows, which ties the memory used to the bytes that are left.
 */
#include "grid/files/chunk_body_record.h"

#include "reflection/serializer.h"

#include <limits>

namespace grid {

namespace {

// Material, three floats, the bool and the two image sizes.
constexpr uint32_t kMinBodyBytes = 4 + 3 * 4 + 1 + 2 * 4;
// Colour and material.
constexpr uint32_t kColorMaterialBytes = 4 + 4;

} // namespace

bool StreamCanHold(network_utils::ISerializer* stream, int64_t count, uint32_t bytes_each)
{
    if (!stream->IsLoading()) {
        return true;
    }
    // Such a count must not reach the cast below, where 2^32 + 1 would turn into 1 and pass.
    if (count < 0 || count > std::numeric_limits<uint32_t>::max()) {
        // No stream holds this many; let the loader report and fail.
        return stream->CanHold(std::numeric_limits<uint32_t>::max(), std::numeric_limits<uint32_t>::max());
    }
    return stream->CanHold(static_cast<uint32_t>(count), bytes_each);
}

template <typename T>
bool SerializeImageSize(network_utils::ISerializer* stream, kuvo::CArray2D<T>& image, uint32_t bytes_each)
{
    int width = image.GetWidth();
    int height = image.GetHeight();
    stream->IO(width);
    stream->IO(height);
    if (stream->HasFailed()) {
        return false;
    }
    if (stream->IsLoading()) {
        // The area is taken in 64 bits because 65536 x 65536 would wrap to 0 in 32 bits. A
        // negative side gives -1 at once, since two negative sides would multiply to a plausible
        // positive area.
        const int64_t area = (width < 0 || height < 0) ? -1 : int64_t{width} * height;
        if (!StreamCanHold(stream, area, bytes_each)) {
            return false;
        }
        image.SetSize(width, height);
    }
    return true;
}

template bool SerializeImageSize(network_utils::ISerializer*, kuvo::CArray2D<uint8_t>&, uint32_t);
template bool SerializeImageSize(network_utils::ISerializer*, kuvo::CArray2D<uint32_t>&, uint32_t);

void SerializeChunkBody(network_utils::ISerializer* stream, ChunkBodyRecord& record)
{
    stream->IO(record.material);
    stream->IO(record.x);
    stream->IO(record.y);
    stream->IO(record.angle);
    stream->IO(record.is_static);
    // This also catches a failure in the fields above, as the stream is tested there before the
    // image is sized.
    if (!SerializeImageSize(stream, record.image, 4)) {
        return;
    }
    uint32_t* pixels = record.image.GetData();
    const int count = record.image.GetWidth() * record.image.GetHeight();
    for (int i = 0; i < count; ++i) {
        stream->IO(pixels[i]);
    }
}

void SerializeChunkBodyList(network_utils::ISerializer* stream, std::vector<ChunkBodyRecord>& list)
{
    unsigned int count = static_cast<unsigned int>(list.size());
    stream->IO(count);
    if (stream->HasFailed()) {
        return;
    }
    if (stream->IsLoading()) {
        // Counts the smallest record, 25 bytes with an empty image: a count of 4 needs 100 bytes
        // left. The pixels are checked later, record by record.
        if (!StreamCanHold(stream, count, kMinBodyBytes)) {
            return;
        }
        list.resize(count);
    }
    for (ChunkBodyRecord& record : list) {
        SerializeChunkBody(stream, record);
        if (stream->HasFailed()) {
            return;
        }
    }
}

void SerializeByteGrid(network_utils::ISerializer* stream, kuvo::CArray2D<uint8_t>& grid)
{
    if (!SerializeImageSize(stream, grid, 1)) {
        return;
    }
    uint8_t* bytes = grid.GetData();
    const int count = grid.GetWidth() * grid.GetHeight();
    for (int i = 0; i < count; ++i) {
        char byte = static_cast<char>(bytes[i]);
        stream->IO(byte);
        bytes[i] = static_cast<uint8_t>(byte);
    }
}

void SerializeColorMaterialMap(network_utils::ISerializer* stream, std::map<uint32_t, int32_t>& map)
{
    unsigned int count = static_cast<unsigned int>(map.size());
    stream->IO(count);
    if (stream->HasFailed()) {
        return;
    }
    if (stream->IsSaving()) {
        for (auto& [color, material] : map) {
            unsigned int key = color;
            int value = material;
            stream->IO(key);
            stream->IO(value);
        }
        return;
    }
    // Cleared before the check, so that a refused count leaves an empty map and not the old
    // entries.
    map.clear();
    if (!StreamCanHold(stream, count, kColorMaterialBytes)) {
        return;
    }
    for (unsigned int i = 0; i < count; ++i) {
        unsigned int key = 0;
        int value = 0;
        stream->IO(key);
        stream->IO(value);
        // Tested before the insert, so that a half-read pair stays out of the map; pairs read
        // earlier remain.
        if (stream->HasFailed()) {
            return;
        }
        map[key] = value;
    }
}

} // namespace grid
