/*
 * Holds the process-wide record of the streamed world and carries it between the game globals and
 * a compressed file. Reading first fills in defaults, then lets an intact file replace them and
 * set the game's frame and time. Saving takes frame and time from the globals before it writes.
 */
#include "game/application/world/stream_info.h"

#include "component_framework/entityserializer/component_schema.h"
#include "game/application/game_state/game_globals.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/files/chunk_file.h"
#include "reflection/serializer.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"

namespace {

bool gSameBuild = true;

zoru::FileSystem& SaveFiles()
{
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    return files ? *files : *zoru::GetFileSystemSingleton();
}

} // namespace

StreamInfo& GetStreamInfo()
{
    static StreamInfo info;
    return info;
}

uint32_t ReadStreamInfo(uint32_t seed)
{
    StreamInfo& info = GetStreamInfo();
    info.world_seed = seed;
    // With no file, or a damaged one, this hash stays in the record, so the comparison at the end
    // finds the same build. Only a file that was read whole can bring in a different hash.
    info.schema_hash = ComponentSchemaHash();
    std::string payload;
    if (SaveFiles().DoesExist(kStreamInfoFile) &&
        grid::ReadCompressedFile(SaveFiles(), kStreamInfoFile, payload)) {
        network_utils::CSerialLoader loader(payload);
        if (info.Serialize(loader)) {
            GetGameGlobals().frame_number = info.frame;
            GetGameGlobals().game_time = info.game_time;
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
    StreamInfo& info = GetStreamInfo();
    info.frame = GetGameGlobals().frame_number;
    info.game_time = GetGameGlobals().game_time;
    network_utils::CSerialSaver saver;
    info.Serialize(saver);
    return grid::WriteCompressedFile(SaveFiles(), kStreamInfoFile, saver.mBuffer);
}
