#include "render/video/mpeg_audio_tables.h"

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

// The prototype's response: flat to fc - d, a quarter cosine down to zero at fc + d, so that the
// squares of its two sides around fc add up to one.
double PrototypeTap(int n)
{
    const double cutoff = kPi / 64.0;
    const double half_width = 0.5 * cutoff;
    const double t = n - 256.0;
    const double flat = cutoff - half_width;
    double sum = t == 0.0 ? flat : std::sin(flat * t) / t;
    constexpr int kSteps = 256;
    const double step = 2.0 * half_width / kSteps;
    for (int i = 0; i < kSteps; ++i) {
        const double w = flat + (i + 0.5) * step;
        sum += std::cos(kPi / 2.0 * (w - flat) / (2.0 * half_width)) * std::cos(w * t) * step;
    }
    // Left unwindowed: its tails are small by the taps' ends, and a window would spoil the complement.
    return sum / kPi;
}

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

const std::array<float, 64 * 32>& MpegSynthesisMatrix()
{
    static const std::array<float, 64 * 32> matrix = [] {
        std::array<float, 64 * 32> table{};
        for (int i = 0; i < 64; ++i) {
            for (int k = 0; k < 32; ++k) {
                table[i * 32 + k] = static_cast<float>(std::cos((16 + i) * (2 * k + 1) * kPi / 64.0));
            }
        }
        return table;
    }();
    return matrix;
}

const std::array<float, 512>& MpegSynthesisWindow()
{
    static const std::array<float, 512> window = [] {
        std::array<float, 512> table{};
        for (int n = 0; n < 512; ++n) {
            const double sign = (n / 64) % 2 == 0 ? 1.0 : -1.0;
            table[n] = static_cast<float>(64.0 * PrototypeTap(n) * sign);
        }
        return table;
    }();
    return window;
}

} // namespace render::mpeg
