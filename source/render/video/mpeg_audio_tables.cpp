#include "render/video/mpeg_audio_tables.h"

#include <algorithm>
#include <cmath>

namespace render::mpeg {

namespace {

constexpr double kPi = 3.14159265358979323846;

constexpr MpegQuantClass kClasses[17] = {
    {3, 5, true},       {5, 7, true},       {7, 3, false},     {9, 10, true},     {15, 4, false},
    {31, 5, false},     {63, 6, false},     {127, 7, false},   {255, 8, false},   {511, 9, false},
    {1023, 10, false},  {2047, 11, false},  {4095, 12, false}, {8191, 13, false}, {16383, 14, false},
    {32767, 15, false}, {65535, 16, false},
};

constexpr const MpegQuantClass* Q(int index)
{
    return &kClasses[index];
}

// Rows named by their first subbands in the high-rate tables (a) and the low-rate tables (b).
constexpr MpegAllocationRow kRowA0 = {4,
                                      {nullptr, Q(0), Q(2), Q(4), Q(5), Q(6), Q(7), Q(8), Q(9), Q(10), Q(11),
                                       Q(12), Q(13), Q(14), Q(15), Q(16)}};
constexpr MpegAllocationRow kRowA3 = {
    4,
    {nullptr, Q(0), Q(1), Q(2), Q(3), Q(4), Q(5), Q(6), Q(7), Q(8), Q(9), Q(10), Q(11), Q(12), Q(13), Q(16)}};
constexpr MpegAllocationRow kRowA11 = {3, {nullptr, Q(0), Q(1), Q(2), Q(3), Q(4), Q(5), Q(16)}};
constexpr MpegAllocationRow kRowA23 = {2, {nullptr, Q(0), Q(1), Q(16)}};
constexpr MpegAllocationRow kRowB0 = {4,
                                      {nullptr, Q(0), Q(1), Q(3), Q(4), Q(5), Q(6), Q(7), Q(8), Q(9), Q(10),
                                       Q(11), Q(12), Q(13), Q(14), Q(15)}};
constexpr MpegAllocationRow kRowB2 = {3, {nullptr, Q(0), Q(1), Q(3), Q(4), Q(5), Q(6), Q(7)}};

MpegAllocationTable MakeHighRateTable(int limit)
{
    MpegAllocationTable table{limit, {}};
    for (int sb = 0; sb < limit; ++sb) {
        table.rows[sb] = sb < 3 ? &kRowA0 : sb < 11 ? &kRowA3 : sb < 23 ? &kRowA11 : &kRowA23;
    }
    return table;
}

MpegAllocationTable MakeLowRateTable(int limit)
{
    MpegAllocationTable table{limit, {}};
    for (int sb = 0; sb < limit; ++sb) {
        table.rows[sb] = sb < 2 ? &kRowB0 : &kRowB2;
    }
    return table;
}

const MpegAllocationTable kTable27 = MakeHighRateTable(27);
const MpegAllocationTable kTable30 = MakeHighRateTable(30);
const MpegAllocationTable kTable8 = MakeLowRateTable(8);
const MpegAllocationTable kTable12 = MakeLowRateTable(12);

// The synthesis window's first 257 coefficients in units of 2^-16 (the coded form of the layer's
// table: every coefficient is a whole multiple of 2^-16). The window is odd about its middle, tap 256,
// except at the multiples of 64, where it is even.
constexpr int kWindowHalf[257] = {
    0,      -1,     -1,     -1,     -1,     -1,     -1,     -2,     -2,     -2,     -2,     -3,     -3,
    -4,     -4,     -5,     -5,     -6,     -7,     -7,     -8,     -9,     -10,    -11,    -13,    -14,
    -16,    -17,    -19,    -21,    -24,    -26,    -29,    -31,    -35,    -38,    -41,    -45,    -49,
    -53,    -58,    -63,    -68,    -73,    -79,    -85,    -91,    -97,    -104,   -111,   -117,   -125,
    -132,   -139,   -147,   -154,   -161,   -169,   -176,   -183,   -190,   -196,   -202,   -208,   213,
    218,    222,    225,    227,    228,    228,    227,    224,    221,    215,    208,    200,    189,
    177,    163,    146,    127,    106,    83,     57,     29,     -2,     -36,    -72,    -111,   -153,
    -197,   -244,   -294,   -347,   -401,   -459,   -519,   -581,   -645,   -711,   -779,   -848,   -919,
    -991,   -1064,  -1137,  -1210,  -1283,  -1356,  -1428,  -1498,  -1567,  -1634,  -1698,  -1759,  -1817,
    -1870,  -1919,  -1962,  -2001,  -2032,  -2057,  -2075,  -2085,  -2087,  -2080,  -2063,  2037,   2000,
    1952,   1893,   1822,   1739,   1644,   1535,   1414,   1280,   1131,   970,    794,    605,    402,
    185,    -45,    -288,   -545,   -814,   -1095,  -1388,  -1692,  -2006,  -2330,  -2663,  -3004,  -3351,
    -3705,  -4063,  -4425,  -4788,  -5153,  -5517,  -5879,  -6237,  -6589,  -6935,  -7271,  -7597,  -7910,
    -8209,  -8491,  -8755,  -8998,  -9219,  -9416,  -9585,  -9727,  -9838,  -9916,  -9959,  -9966,  -9935,
    -9863,  -9750,  -9592,  -9389,  -9139,  -8840,  -8492,  -8092,  -7640,  -7134,  6574,   5959,   5288,
    4561,   3776,   2935,   2037,   1082,   70,     -998,   -2122,  -3300,  -4533,  -5818,  -7154,  -8540,
    -9975,  -11455, -12980, -14548, -16155, -17799, -19478, -21189, -22929, -24694, -26482, -28289, -30112,
    -31947, -33791, -35640, -37489, -39336, -41176, -43006, -44821, -46617, -48390, -50137, -51853, -53534,
    -55178, -56778, -58333, -59838, -61289, -62684, -64019, -65290, -66494, -67629, -68692, -69679, -70590,
    -71420, -72169, -72835, -73415, -73908, -74313, -74630, -74856, -74992, 75038,
};

constexpr double kWindowUnit = 1.0 / 65536.0;

} // namespace

const MpegAllocationTable& MpegAllocationTableFor(bool single_channel, int bit_rate_kbps, int sample_rate)
{
    const int per_channel = single_channel ? bit_rate_kbps : bit_rate_kbps / 2;
    if (per_channel <= 48) {
        return sample_rate == 32000 ? kTable12 : kTable8;
    }
    if (per_channel <= 80) {
        return kTable27;
    }
    return sample_rate == 48000 ? kTable27 : kTable30;
}

float MpegScaleFactor(int index)
{
    static const std::array<float, 64> factors = [] {
        std::array<float, 64> table{};
        for (int i = 0; i < 63; ++i) {
            table[i] = static_cast<float>(std::pow(2.0, 1.0 - i / 3.0));
        }
        return table;
    }();
    return factors[static_cast<std::size_t>(index & 63)];
}

namespace {

// 1 / (2 cos((2k + 1) pi / (2n))) for the sizes n = 32, 16, 8, 4, 2 of the fast transform's halving, each
// size's k from 0 to n/2 - 1, at offset 32 - n.
struct OddFactors
{
    float value[32];
    OddFactors()
    {
        for (int n = 32; n >= 2; n /= 2) {
            for (int k = 0; k < n / 2; ++k) {
                value[32 - n + k] = static_cast<float>(0.5 / std::cos((2 * k + 1) * kPi / (2.0 * n)));
            }
        }
    }
};

// X[m] = sum over k of x[k] cos((2k + 1) m pi / (2n)), in place, for n a power of two up to 32: the sums
// x[k] + x[n - 1 - k] give the even outputs as a transform of half the size, and the differences over
// 2 cos((2k + 1) pi / (2n)) the odd ones, each the sum of two neighbouring outputs of their own transform.
// `scratch` holds 2n floats.
void FastDct(float* x, int n, float* scratch)
{
    static const OddFactors factors;
    if (n == 1) {
        return;
    }
    const int half = n / 2;
    float* even = scratch;
    float* odd = scratch + half;
    for (int k = 0; k < half; ++k) {
        even[k] = x[k] + x[n - 1 - k];
        odd[k] = (x[k] - x[n - 1 - k]) * factors.value[32 - n + k];
    }
    FastDct(even, half, scratch + n);
    FastDct(odd, half, scratch + n);
    for (int m = 0; m < half; ++m) {
        x[2 * m] = even[m];
        x[2 * m + 1] = odd[m] + (m + 1 < half ? odd[m + 1] : 0.0f);
    }
}

} // namespace

void MpegMatrixing(const float subband[32], float* out)
{
    float x[32];
    float scratch[64];
    std::copy(subband, subband + 32, x);
    FastDct(x, 32, scratch);
    // out[i] = X(16 + i), which X(64 - m) = -X(m) and X(m + 64) = -X(m) fold back into X(0) .. X(31); X(32)
    // is 0.
    for (int i = 0; i < 16; ++i) {
        out[i] = x[16 + i];
    }
    out[16] = 0.0f;
    for (int i = 17; i < 48; ++i) {
        out[i] = -x[48 - i];
    }
    out[48] = -x[0];
    for (int i = 49; i < 64; ++i) {
        out[i] = -x[i - 48];
    }
}

const std::array<float, 512>& MpegSynthesisWindow()
{
    static const std::array<float, 512> window = [] {
        std::array<float, 512> table{};
        for (int n = 0; n < 512; ++n) {
            const int mirror = n <= 256 ? n : 512 - n;
            const int sign = n <= 256 || n % 64 == 0 ? 1 : -1;
            table[n] = static_cast<float>(sign * kWindowHalf[mirror] * kWindowUnit);
        }
        return table;
    }();
    return window;
}

} // namespace render::mpeg
