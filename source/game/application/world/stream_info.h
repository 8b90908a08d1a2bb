#pragma once
// StreamInfo: the streamed world as a whole, kept in "??SAV/world/.stream_info": the seed the world was
// made with, the frame and game time it was left at, the component schema hash its entity files were
// written with, the special backgrounds to put back and the chunks already written to disk. Beside it,
// the process-wide state of the unloading step.

#include "grid/streaming/world_unloading.h"

#include <cstdint>
#include <string>
#include <vector>

namespace network_utils {
class ISerializer;
}

inline constexpr char kStreamInfoFile[] = "??SAV/world/.stream_info";

struct SpecialBackground
{
    float x = 0.0f;
    float y = 0.0f;
    std::string file;
};

struct StreamInfo
{
    uint32_t world_seed = 0;
    std::string schema_hash;
    std::vector<SpecialBackground> backgrounds;
    // Packed chunk keys whose files were written, in unsigned key order.
    std::vector<int32_t> saved_chunks;
    // The game's frame and time the world was left at.
    int32_t frame = 0;
    float game_time = 0.0f;
    grid::WorldUnloading unloading;

    // Reads or writes the file's fields; writing stores the current schema hash. A read that does not
    // pass the stream whole leaves the record as it was and answers false.
    bool Serialize(network_utils::ISerializer& stream);
};

StreamInfo& GetStreamInfo();
// The seed of the saved world when its stream information can be read, else the given one; notes
// whether the saved world was written by this build.
uint32_t ReadStreamInfo(uint32_t seed);
bool IsSameBuildWorld();
// Writes the record with the game's current frame and time.
bool SaveStreamInfo();
