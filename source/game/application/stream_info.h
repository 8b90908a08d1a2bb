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
    grid::WorldUnloading unloading;

    // Reads or writes the file's fields. Writing stores the game's frame and time and the current
    // schema hash; reading sets the game's frame and time. False when the stream was not passed whole.
    bool Serialize(network_utils::ISerializer& stream);
};

StreamInfo& GetStreamInfo();
// The seed of the saved world when its stream information can be read, else the given one; notes
// whether the saved world was written by this build.
uint32_t ReadStreamInfo(uint32_t seed);
bool IsSameBuildWorld();
bool SaveStreamInfo();
