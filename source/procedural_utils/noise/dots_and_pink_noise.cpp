/*
 * Hashes cells into fractions, draws at most one random dot per cell from those hashes, and keeps
 * a seeded table of pink noise. The dot noise first asks one hash whether its cell holds a dot,
 * then takes centre and size from three more, so it needs no stored state. The pink half does:
 * FillPinkNoiseTable writes gPinkTable, the readers give 0 until it has run, and a refill changes
 * what later reads return.
 */
#include "procedural_utils/noise/noise_functions.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace worldgen {

namespace {

constexpr float kHashCellInverse = 0.014084507f; // 1/71
constexpr float kHashOffsetX = 26.0f;
constexpr float kHashOffsetY = 161.0f;

// Each coordinate is wrapped by 71 before its offset is added, so the hash repeats every 71 cells:
// x = 73 gives 73 - 71 + 26 = 28, the same as x = 2.
float CellHashBase(float x, float y)
{
    const float hx = x - std::floor(x * kHashCellInverse) * 71.0f + kHashOffsetX;
    const float hy = y - std::floor(y * kHashCellInverse) * 71.0f + kHashOffsetY;
    const float x2 = hx * hx;
    const float y2 = hy * hy;
    return x2 * y2;
}

float FractionalPart(float v)
{
    return v - std::floor(v);
}

// [SECTION] Pink noise

constexpr float kPinkFilterA[64] = {
    -3.0866642f, -2.9378436f, -3.0663419f, -2.917521f,  -3.0863883f, -2.9375675f, -3.0660658f, -2.9172451f,
    -3.08348f,   -2.9346592f, -3.0631573f, -2.9143367f, -3.083204f,  -2.9343832f, -3.0628815f, -2.9140606f,
    -3.0868545f, -2.9380338f, -3.0665321f, -2.9177113f, -3.0865786f, -2.9377577f, -3.066256f,  -2.9174354f,
    -3.0836701f, -2.9348495f, -3.0633476f, -2.914527f,  -3.0833943f, -2.9345734f, -3.0630717f, -2.9142509f,
    -3.0857491f, -2.9369283f, -3.0654266f, -2.9166057f, -3.085473f,  -2.9366524f, -3.0651505f, -2.9163299f,
    -3.0825646f, -2.933744f,  -3.0622423f, -2.9134214f, -3.0822887f, -2.9334679f, -3.0619662f, -2.9131455f,
    -3.0859394f, -2.9371185f, -3.0656168f, -2.916796f,  -3.0856633f, -2.9368427f, -3.0653408f, -2.91652f,
    -3.0827549f, -2.9339342f, -3.0624325f, -2.9136117f, -3.082479f,  -2.9336581f, -3.0621564f, -2.9133358f};

constexpr float kPinkFilterBHalf[32] = {
    -0.0004405625f, -0.00021881248f, 0.0001255625f,   0.00034731254f,  -0.0006356875f,  -0.0004139375f,
    -6.956251e-05f, 0.0001521875f,   -0.0003435625f,  -0.00012181249f, 0.00022256248f,  0.00044431258f,
    -0.0005386875f, -0.0003169375f,  2.7437476e-05f,  0.00024918746f,  -0.0005013125f,  -0.0002795625f,
    6.48125e-05f,   0.00028656254f,  -0.00069643755f, -0.0004746875f,  -0.00013031252f, 9.14375e-05f,
    -0.0004043125f, -0.00018256248f, 0.00016181248f,  0.00038356252f,  -0.0005994375f,  -0.0003776875f,
    -3.331252e-05f, 0.00018843748f};

// Entry 63 - i is the negative of entry i.
float PinkFilterB(int i)
{
    return i < 32 ? kPinkFilterBHalf[i] : -kPinkFilterBHalf[63 - i];
}

std::array<float, 1024> gPinkTable{};

// The bit redrawn at the first step of a block: none for block 0, 0x4000 for odd blocks, down to
// 0x200 for block 32.
uint32_t PinkMask(uint8_t count)
{
    return count == 0 ? 0u : 0x4000u >> std::countr_zero(static_cast<unsigned>(count));
}

} // namespace

float NoiseHash(float x, float y)
{
    return FractionalPart(CellHashBase(x, y) * 0.0010131986f);
}

void NoiseHash3(float x, float y, float out[3])
{
    const float h = CellHashBase(x, y);
    out[0] = FractionalPart(h * 0.0010513747f);
    out[1] = FractionalPart(h * 0.0015553312f);
    out[2] = FractionalPart(h * 0.0012450161f);
}

float PolkaDotNoise2D(float x, float y, float radius_low, float radius_high, bool boxed, float probability)
{
    const int32_t ix = FloorInt(x);
    const int32_t iy = FloorInt(y);
    const auto cx = static_cast<float>(ix);
    const auto cy = static_cast<float>(iy);
    if (NoiseHash(cx, cy) >= probability) {
        return 0.0f;
    }
    const float fx = x - cx;
    const float fy = y - cy;
    float h[3];
    NoiseHash3(cx, cy, h);
    const float radius = (radius_high - radius_low) * h[2] + radius_low;
    if (radius <= 0.0f) {
        return 0.0f;
    }
    // Scales the cell so that the dot's rim lies at distance 1. The dot reaches radius / 2 from
    // its centre, and the centre is kept that far from the cell's edges: radius 0.5 gives s = 4,
    // and h = 0.5 puts the centre at 0.5 with rims at 0.25 and 0.75.
    const float s = 2.0f / radius;
    const float px = (s - 2.0f) * h[0] + (fx * s - (s - 1.0f));
    const float py = (s - 2.0f) * h[1] + (fy * s - (s - 1.0f));
    float d = 0.0f;
    if (boxed) {
        const float ax = px * px;
        const float ay = py * py;
        // Fourth powers give a square with rounded corners instead of a disc.
        d = static_cast<float>(static_cast<double>(ax) * ax + static_cast<double>(ay) * ay);
        if (d > 1.0f) {
            return 0.0f;
        }
    } else {
        d = static_cast<float>(static_cast<double>(px) * px + static_cast<double>(py) * py);
        d = d > 1.0f ? 1.0f : d;
    }
    const float e = 1.0f - d;
    return e * e * e;
}

void FillPinkNoiseTable(uint32_t seed)
{
    auto lfsr = static_cast<int32_t>(seed);
    uint32_t inc = 0x4CCCC;
    uint32_t dec = 0x4CCCC;
    uint32_t accu = 0x40400000; // 3.0f, cancelled by the -3 of filter A
    uint8_t count = 0;
    for (int block = 0; block < 64; ++block) {
        for (int s = 0; s < 16; ++s) {
            // Read before this step changes the sum, so entry 0 starts from exactly 3.
            float out = std::bit_cast<float>(accu);
            // Odd s picks 0x40000, s = 2 picks 0x20000 and s = 8 picks 0x8000. Each lower bit is
            // redrawn half as often, which supplies the slower parts of the noise.
            const uint32_t mask =
                s == 0 ? PinkMask(count) : 0x40000u >> std::countr_zero(static_cast<unsigned>(s));
            // dec must take the old bit before inc may flip it; inc - dec is then the sum of each
            // bit's latest change.
            dec = (dec & ~mask) | (inc & mask);
            const bool negative = lfsr < 0;
            if (negative) {
                inc ^= mask;
            }
            // Integer arithmetic on the bits of a float: between 2 and 4 one unit moves the value
            // by 2^-22.
            accu += inc - dec;
            const uint32_t shifted = static_cast<uint32_t>(lfsr) << 1;
            lfsr = static_cast<int32_t>(negative ? shifted ^ 0x46000001u : shifted);
            out += kPinkFilterA[lfsr & 63];
            out += PinkFilterB((lfsr >> 6) & 63);
            if (s == 0) {
                ++count;
            }
            gPinkTable[block * 16 + s] = out;
        }
    }
}

float PinkNoiseTableAt(int32_t i)
{
    // The second modulo brings negative indices into range: i = -1 gives k = 2047, which reads the
    // negated entry 1023.
    const int32_t k = ((i % 2048) + 2048) % 2048;
    return k < 1024 ? gPinkTable[k] : -gPinkTable[k - 1024];
}

float PinkNoise1D(float x)
{
    const int32_t i = FloorInt(x);
    const float a = PinkNoiseTableAt(i);
    const float b = PinkNoiseTableAt(i + 1);
    const auto t = static_cast<float>(static_cast<double>(x) - i);
    return Lerp(a, b, Smooth3(t));
}

} // namespace worldgen
