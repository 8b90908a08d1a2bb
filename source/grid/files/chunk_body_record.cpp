#include "grid/files/chunk_body_record.h"

#include "reflection/serializer.h"

#include <limits>

namespace grid {

namespace {

// Material, three floats, the bool and the two image sizes.
constexpr uint32_t kMinBodyBytes = 4 + 3 * 4 + 1 + 2 * 4;

} // namespace

bool StreamCanHold(network_utils::ISerializer* stream, int64_t count, uint32_t bytes_each)
{
    if (!stream->IsLoading()) {
        return true;
    }
    if (count < 0 || count > std::numeric_limits<uint32_t>::max()) {
        // No stream holds this many; let the loader report and fail.
        return stream->CanHold(std::numeric_limits<uint32_t>::max(), std::numeric_limits<uint32_t>::max());
    }
    return stream->CanHold(static_cast<uint32_t>(count), bytes_each);
}

void SerializeChunkBody(network_utils::ISerializer* stream, ChunkBodyRecord& record)
{
    stream->IO(record.material);
    stream->IO(record.x);
    stream->IO(record.y);
    stream->IO(record.angle);
    stream->IO(record.is_static);
    int width = record.image.GetWidth();
    int height = record.image.GetHeight();
    stream->IO(width);
    stream->IO(height);
    if (stream->HasFailed()) {
        return;
    }
    if (stream->IsLoading()) {
        const int64_t area = (width < 0 || height < 0) ? -1 : int64_t{width} * height;
        if (!StreamCanHold(stream, area, 4)) {
            return;
        }
        record.image.SetSize(width, height);
    }
    uint32_t* pixels = record.image.GetData();
    for (int i = 0; i < width * height; ++i) {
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

} // namespace grid
