/*
 * Reads and writes the stream information through one sequence of fields, so the order of the
 * calls is the file layout for both directions. Saving works on the record itself, while loading
 * fills a temporary one that replaces it only after the last entry has been read. The chunk count
 * comes before the schema hash, and the chunk entries follow it.
 */
#include "component_framework/entityserializer/component_schema.h"
#include "game/application/world/stream_info.h"
#include "grid/core/grid_chunk_map.h"
#include "reflection/serializer.h"

namespace {

constexpr int32_t kStreamInfoFormat = 8;

// The saved-chunk entries: each packed key as its chunk x and y and a flag.
bool SerializeSavedChunks(network_utils::ISerializer& stream, std::vector<int32_t>& keys, int32_t count)
{
    for (int32_t i = 0; i < count && !stream.HasFailed(); ++i) {
        const int32_t key = stream.IsSaving() ? keys[static_cast<std::size_t>(i)] : 0;
        // Bits 15 to 29 hold the low part of x and bits 0 to 14 that of y; bit 31 is the sign of x
        // and bit 30 that of y. For x = -1 the field is 0x7fff, and 32767 - 32768 gives -1 again.
        int32_t x = (key >> 15) & 0x7fff;
        int32_t y = key & 0x7fff;
        x = key < 0 ? x - 0x8000 : x;
        y = (key & 0x40000000) != 0 ? y - 0x8000 : y;
        bool saved = true;
        stream.IO(x);
        stream.IO(y);
        stream.IO(saved);
        if (stream.IsLoading() && !stream.HasFailed()) {
            keys.push_back(ChunkCoord::MakeKey(x, y));
        }
    }
    return !stream.HasFailed();
}

} // namespace

bool StreamInfo::Serialize(network_utils::ISerializer& stream)
{
    StreamInfo read;
    StreamInfo& target = stream.IsSaving() ? *this : read;
    int32_t format = kStreamInfoFormat;
    stream.IO(format);
    stream.IO(target.world_seed);
    stream.IO(target.frame);
    stream.IO(target.game_time);
    uint32_t background_count = static_cast<uint32_t>(backgrounds.size());
    stream.IO(background_count);
    // The count comes from the file, so it is checked before the resize relies on it.
    if (stream.IsLoading() && (stream.HasFailed() || !stream.CanHold(background_count, 12))) {
        return false;
    }
    target.backgrounds.resize(background_count);
    for (SpecialBackground& background : target.backgrounds) {
        stream.IO(background.x);
        stream.IO(background.y);
        stream.IO(background.file);
    }
    int32_t chunk_count = static_cast<int32_t>(saved_chunks.size());
    stream.IO(chunk_count);
    target.schema_hash = stream.IsSaving() ? ComponentSchemaHash() : std::string();
    stream.IO(target.schema_hash);
    if (stream.IsLoading() &&
        (stream.HasFailed() || chunk_count < 0 || !stream.CanHold(static_cast<uint32_t>(chunk_count), 9))) {
        return false;
    }
    if (!SerializeSavedChunks(stream, target.saved_chunks, chunk_count)) {
        return false;
    }
    if (stream.IsLoading()) {
        // The unloading state is not in the file; without this the move would reset it to the
        // temporary's default.
        read.unloading = unloading;
        *this = std::move(read);
    }
    return true;
}
