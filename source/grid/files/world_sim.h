#pragma once
// The world simulation map: one byte per block of 32 x 32 world cells over the whole world, with the
// world origin in the middle of the map. Gameplay, audio and debug code read and write it by world
// position; it outlives the streamed chunks and is saved as "??SAV/world/world_sim.bin".
//
// File payload (inside the compressed container of chunk_file.h, big-endian serial stream): version
// (int, 0), width, height (int), then width x height bytes row by row.

#include "grid/files/chunk_file.h"
#include "grid/files/sky_light.h"
#include "reflection/serializer.h"
#include "utils/logger/logger.h"
#include "utils/math/vector2.h"
#include "utils/safearray/array2d.h"

#include <cstdint>
#include <string>

namespace zoru {
class FileSystem;
}

namespace grid {

inline constexpr char kWorldSimFile[] = "??SAV/world/world_sim.bin";
// World cells per block side of the byte map.
constexpr int32_t kWorldSimBlockSize = 32;
// Blocks per side of the game's byte map.
constexpr int32_t kWorldSimWidth = 4096;
constexpr int32_t kWorldSimHeight = 4096;
// Blocks per side of the coarse int map (64 x 64 world cells each); never saved.
constexpr int32_t kWorldSimCoarseSize = 2048;
// Every block's value when the map is made, and the value of blocks outside the map.
constexpr uint8_t kWorldSimUnknownValue = 255;

class WorldSim
{
public:
    // The game's map is 4096 x 4096 blocks; frame_stamp is the frame the map was made on.
    explicit WorldSim(int32_t frame_stamp = 0, int32_t width = kWorldSimWidth,
                      int32_t height = kWorldSimHeight);

    // One code path for saving and loading the byte map. A loaded file whose width or height differs
    // from the map's is logged and not read (the map keeps its size and values); a short stream stops at
    // its first missing byte, keeping the bytes read. False when the stream was not passed whole.
    bool BitSerialize(network_utils::ISerializer* stream);

    // The block's byte under a world position, null outside the map. Callers may write through it.
    uint8_t* GetCellAt(const kuvo::math::CVector2<float>& position);
    // Bilinear blend of the four blocks around the position; blocks outside the map count as 255.
    float SampleAt(const kuvo::math::CVector2<float>& position) const;
    // The sky-light grid's 64 x 64-cell block under the position: 1 under the open sky, less with
    // ground above; 0 outside the grid. Read-only, so jobs may read it while the main thread waits.
    float GetBlockValueAt(const kuvo::math::CVector2<float>& position) const
    {
        return mSkyLight.GetAt(position.x, position.y);
    }
    // The frame's refresh: the sky light of the strip around the camera, and the frame stamp.
    void Update(const WorldTree& tree, float camera_x, int32_t frame);

    int32_t mCoarseWidth = kWorldSimCoarseSize;
    int32_t mCoarseHeight = kWorldSimCoarseSize;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    kuvo::CArray2D<int32_t> mCoarseMap;
    kuvo::CArray2D<uint8_t> mMap;
    int32_t mFrameStamp = 0;
    SkyLightGrid mSkyLight;

private:
    uint8_t BlockValue(int64_t bx, int64_t by) const;
};

// Whole-record files of the world maps (any record with a bool BitSerialize): the payload goes through
// the compressed container. Loading logs a damaged file by its path and returns false; what the record
// keeps then is what its BitSerialize keeps for a broken stream.
template <typename T> bool SaveToFile(zoru::FileSystem& file_system, const std::string& path, T& record)
{
    network_utils::CSerialSaver saver;
    record.BitSerialize(&saver);
    return WriteCompressedFile(file_system, path, saver.mBuffer);
}

template <typename T> bool LoadFromFile(zoru::FileSystem& file_system, const std::string& path, T& record)
{
    std::string payload;
    if (!ReadCompressedFile(file_system, path, payload)) {
        return false;
    }
    network_utils::CSerialLoader loader(payload);
    if (!record.BitSerialize(&loader)) {
        logger_error << "Error! " << path << " is damaged: read only in part\n";
        return false;
    }
    return true;
}

} // namespace grid
