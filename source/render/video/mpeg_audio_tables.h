#pragma once
// The layer II code tables: the quantiser classes, the allocation tables the standard picks by rate,
// the scale factors, and the synthesis filter bank's matrix and window.

#include <array>

namespace render::mpeg {

struct MpegQuantClass
{
    int levels;
    int bits;     // bits of one code, or of the group of three when grouped
    bool grouped; // three codes packed into one word
};

// The allocation row of a subband: how many bits its allocation takes and what each value picks
// (value 0 is no allocation).
struct MpegAllocationRow
{
    int bits;
    const MpegQuantClass* classes[16];
};

struct MpegAllocationTable
{
    int limit;
    const MpegAllocationRow* rows[32];
};

const MpegAllocationTable& MpegAllocationTableFor(bool single_channel, int bit_rate_kbps, int sample_rate);
// 2^(1 - index / 3); index 63 (forbidden) gives 0.
float MpegScaleFactor(int index);
// The matrixing of 32 subband samples into 64 ring values, out[i] = sum over k of
// cos((16 + i)(2k + 1) pi / 64) subband[k], through a fast 32-point DCT.
void MpegMatrixing(const float subband[32], float* out);
// The layer's 512-tap synthesis window, signs included as the ring's folding needs them.
const std::array<float, 512>& MpegSynthesisWindow();

} // namespace render::mpeg
