/*
 * Keeps the saved world's record through one routine, Serialize, that runs the same field sequence
 * for reading and writing. ReadStreamInfo loads the file into a temporary and moves the fields
 * into the process-wide record once the whole stream has passed, then compares schema hashes;
 * SaveStreamInfo writes that record back.
 */
#include "game/application/stream_info.h"

#include "component_framework/entityserializer/component_schema.h"
#include "game/application/game_globals.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/files/chunk_file.h"
#include "reflection/serializer.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"

namespace {

constexpr int32_t kStreamInfoFormat = 8;
bool gSameBuild = true;

zoru::FileSystem& SaveFiles()
{
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    return files ? *files : *zoru::GetFileSystemSingleton();
}

} // namespace

// The order of the IO calls is the file's layout, so moving, adding or dropping one changes the
// format for both directions.
bool StreamInfo::Serialize(network_utils::ISerializer& stream)
{
    GameGlobals& globals = GetGameGlobals();
    int32_t format = kStreamInfoFormat;
    int32_t frame = globals.frame_number;
    float time = globals.game_time;
    stream.IO(format);
    stream.IO(world_seed);
    stream.IO(frame);
    stream.IO(time);
    uint32_t background_count = static_cast<uint32_t>(backgrounds.size());
    stream.IO(background_count);
    if (stream.IsLoading()) {
        backgrounds.clear();
        // The count comes from the file, so it is checked before the resize: a damaged count could
        // otherwise ask for an enormous allocation.
        if (stream.HasFailed() || !stream.CanHold(background_count, 12)) {
            return false;
        }
        backgrounds.resize(background_count);
    }
    for (SpecialBackground& background : backgrounds) {
        stream.IO(background.x);
        stream.IO(background.y);
        stream.IO(background.file);
    }
    int32_t chunk_count = static_cast<int32_t>(saved_chunks.size());
    stream.IO(chunk_count);
    // Saving stamps the current hash into the record itself; loading replaces the value on the
    // next line.
    schema_hash = stream.IsSaving() ? ComponentSchemaHash() : schema_hash;
    stream.IO(schema_hash);
    if (stream.IsLoading()) {
        saved_chunks.clear();
        // The negative test has to precede the cast, which would turn -1 into 4294967295.
        if (stream.HasFailed() || chunk_count < 0 || !stream.CanHold(static_cast<uint32_t>(chunk_count), 9)) {
            return false;
        }
    }
    for (int32_t i = 0; i < chunk_count; ++i) {
        int32_t key = stream.IsSaving() ? saved_chunks[static_cast<std::size_t>(i)] : 0;
        // Unpacks a key: bits 0 to 14 hold y, bits 15 to 29 hold x, bit 30 is y's sign and bit 31
        // x's. For x = -1 the field reads 0x7fff and the key is negative, so 32767 - 32768 gives
        // -1.
        int32_t x = stream.IsSaving() ? (key >> 15 & 0x7fff) : 0;
        int32_t y = stream.IsSaving() ? (key & 0x7fff) : 0;
        if (stream.IsSaving()) {
            x = (key < 0) ? x - 0x8000 : x;
            y = (key & 0x40000000) ? y - 0x8000 : y;
        }
        bool saved = true;
        stream.IO(x);
        stream.IO(y);
        stream.IO(saved);
        if (stream.IsLoading() && !stream.HasFailed()) {
            saved_chunks.push_back(ChunkCoord::MakeKey(x, y));
        }
    }
    // The game's clocks are set last, so a damaged file leaves them untouched.
    if (stream.IsLoading() && !stream.HasFailed()) {
        globals.frame_number = frame;
        globals.game_time = time;
    }
    return !stream.HasFailed();
}

StreamInfo& GetStreamInfo()
{
    static StreamInfo info;
    return info;
}

uint32_t ReadStreamInfo(uint32_t seed)
{
    StreamInfo& info = GetStreamInfo();
    // Stands when there is no file or it is damaged: the given seed is returned and the world
    // counts as written by this build.
    info.world_seed = seed;
    info.schema_hash = ComponentSchemaHash();
    std::string payload;
    if (SaveFiles().DoesExist(kStreamInfoFile) &&
        grid::ReadCompressedFile(SaveFiles(), kStreamInfoFile, payload)) {
        // A failed read spoils this temporary, not the live record. The unloading state is not
        // among the moved fields and stays as it was.
        StreamInfo read;
        network_utils::CSerialLoader loader(payload);
        if (read.Serialize(loader)) {
            info.world_seed = read.world_seed;
            info.schema_hash = read.schema_hash;
            info.backgrounds = std::move(read.backgrounds);
            info.saved_chunks = std::move(read.saved_chunks);
        } else {
            logger_error << "Error! " << kStreamInfoFile << " is damaged: the chosen seed stands\n";
        }
    }
    gSameBuild = info.schema_hash == ComponentSchemaHash();
    return info.world_seed;
}

bool IsSameBuildWorld()
{
    return gSameBuild;
}

bool SaveStreamInfo()
{
    network_utils::CSerialSaver saver;
    GetStreamInfo().Serialize(saver);
    return grid::WriteCompressedFile(SaveFiles(), kStreamInfoFile, saver.mBuffer);
}
