/*
 * Maps world positions to a byte map with the origin in its middle, and passes that map through a
 * serial stream. Reading and writing by position share one mapping, the position divided by the
 * block size plus half the map, but differ at the border: the pointer lookup gives null there and
 * the blended sample counts missing blocks as unknown. The frame update leaves the bytes alone and
 * only renews the sky light and the frame stamp.
 */
#include "grid/files/world_sim.h"

#include "utils/kuvo_assert.h"

#include <cmath>

namespace grid {

// The coarse map is sized from mCoarseWidth and mCoarseHeight, which take their values from the
// initializers in the class. Members are built in declaration order, so those two must stay
// declared before mCoarseMap.
WorldSim::WorldSim(int32_t frame_stamp, int32_t width, int32_t height)
    : mWidth(width), mHeight(height), mCoarseMap(mCoarseWidth, mCoarseHeight), mMap(width, height),
      mFrameStamp(frame_stamp)
{
    KUVO_ASSERT(width > 0 && height > 0);
    mMap.Fill(kWorldSimUnknownValue);
}

void WorldSim::Update(const WorldTree& tree, float camera_x, int32_t frame)
{
    mSkyLight.Refresh(tree, camera_x);
    mFrameStamp = frame;
}

bool WorldSim::BitSerialize(network_utils::ISerializer* stream)
{
    int version = 0;
    stream->IO(version);
    int width = stream->IsSaving() ? mMap.GetWidth() : 1;
    int height = stream->IsSaving() ? mMap.GetHeight() : 1;
    stream->IO(width);
    stream->IO(height);
    if (stream->HasFailed()) {
        return false;
    }
    // Widened before multiplying, because the sizes may come from a file and are not yet compared
    // with the map: 65536 x 65536 would overflow an int.
    const int64_t count = int64_t{width} * height;
    logger << "WorldSim::BitSerialize w,h: " << width << ", " << height << " count: " << count << "\n";
    if (width != mMap.GetWidth() || height != mMap.GetHeight()) {
        // The byte map's size is fixed when the world is made: another size cannot be placed in it.
        logger_error << "Error! WorldSim::BitSerialize - the stream holds " << width << " x " << height
                     << " blocks, the map has " << mMap.GetWidth() << " x " << mMap.GetHeight()
                     << "; nothing read\n";
        return false;
    }
    // Each byte passes through a local char and is stored only after a good read, so the block at
    // which a short stream ends keeps its old value.
    uint8_t* bytes = mMap.GetData();
    for (int64_t i = 0; i < count && !stream->HasFailed(); ++i) {
        char byte = static_cast<char>(bytes[i]);
        stream->IO(byte);
        if (!stream->HasFailed()) {
            bytes[i] = static_cast<uint8_t>(byte);
        }
    }
    return !stream->HasFailed();
}

uint8_t* WorldSim::GetCellAt(const kuvo::math::CVector2<float>& position)
{
    // For the 4096-wide map, x = 100 gives 3.125 + 2048 = 2051.125, which is block 2051.
    const float fx = position.x / kWorldSimBlockSize + static_cast<float>(mMap.GetWidth() / 2);
    const float fy = position.y / kWorldSimBlockSize + static_cast<float>(mMap.GetHeight() / 2);
    // Tested before the conversion, so that far or non-finite positions never reach an int. Truncation
    // takes (-1, 0) to block 0.
    if (!(fx > -1.0f && fx < static_cast<float>(mMap.GetWidth())) ||
        !(fy > -1.0f && fy < static_cast<float>(mMap.GetHeight()))) {
        return nullptr;
    }
    const int32_t bx = static_cast<int32_t>(fx);
    const int32_t by = static_cast<int32_t>(fy);
    if (!mMap.IsValid(bx, by)) {
        return nullptr;
    }
    // The row offset is computed in 64 bits, then added to the start of the row-by-row data.
    return mMap.GetData() + bx + int64_t{by} * mMap.GetWidth();
}

float WorldSim::SampleAt(const kuvo::math::CVector2<float>& position) const
{
    const float fx = position.x / kWorldSimBlockSize + static_cast<float>(mMap.GetWidth() / 2);
    const float fy = position.y / kWorldSimBlockSize + static_cast<float>(mMap.GetHeight() / 2);
    // Beyond a block's margin all four blocks lie outside and the blend is 255 whatever the weights.
    if (!(fx > -2.0f && fx < static_cast<float>(mMap.GetWidth()) + 1.0f) ||
        !(fy > -2.0f && fy < static_cast<float>(mMap.GetHeight()) + 1.0f)) {
        // The negated comparisons also send a NaN position here, before anything is converted to
        // an integer.
        return kWorldSimUnknownValue;
    }
    const float bx = std::trunc(fx);
    const float by = std::trunc(fy);
    // The weights run from the block's low corner, not its centre: at fx = 2051.25 with values 0
    // and 100 in blocks 2051 and 2052, the upper pair blends to 25.
    const float tx = fx - bx;
    const float ty = fy - by;
    const auto ix = static_cast<int64_t>(bx);
    const auto iy = static_cast<int64_t>(by);
    const float a = BlockValue(ix, iy);
    const float b = BlockValue(ix + 1, iy);
    const float c = BlockValue(ix, iy + 1);
    const float d = BlockValue(ix + 1, iy + 1);
    return ((1.0f - tx) * a + tx * b) * (1.0f - ty) + ((1.0f - tx) * c + tx * d) * ty;
}

// SampleAt asks for neighbours one past the last column or row, so samples in the border blocks
// blend towards 255.
uint8_t WorldSim::BlockValue(int64_t bx, int64_t by) const
{
    if (bx < 0 || by < 0 || bx >= mMap.GetWidth() || by >= mMap.GetHeight()) {
        return kWorldSimUnknownValue;
    }
    return mMap.GetData()[bx + by * mMap.GetWidth()];
}

} // namespace grid
