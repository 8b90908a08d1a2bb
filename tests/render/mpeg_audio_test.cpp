// The layer II sound decoder on streams written here bit by bit (a tone in one subband, a joint-stereo
// frame, a three-tone signal through a reference analysis filter bank), on streams ffmpeg encodes,
// against ffmpeg's own decoding, its header checks, and the title movie's own sound track through the
// system-stream decoder.
#include "movie_files.h"
#include "render/video/mpeg_audio.h"
#include "render/video/mpeg_audio_tables.h"
#include "render/video/mpeg_decoder.h"
#include "support/log_capture.h"
#include "support/real_tools.h"
#include "support/scratch_working_folder.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <random>

namespace {

using namespace render::mpeg;

constexpr double kPi = 3.14159265358979323846;
constexpr int kFullLevels = 65535;

// Packs values into bytes with the highest bit first, the order in which MPEG audio fields are
// laid down. Put opens a byte when it needs one, so there is a byte for each eight bits begun.
class BitWriter
{
public:
    // Takes the lowest `bits` bits of value, and a field may straddle bytes. On an empty writer,
    // Put(0x7FF, 11) fills the first byte with ones and sets the top three bits of the second, so
    // the next field starts at bit 11.
    void Put(std::uint32_t value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            if (mBit % 8 == 0) {
                mBytes.push_back(0);
            }
            mBytes.back() |= static_cast<std::uint8_t>(((value >> i) & 1u) << (7 - mBit % 8));
            ++mBit;
        }
    }
    // Sets the length outright and moves the write position to its end, so the next Put starts a
    // new byte. Content longer than `bytes` would be cut off.
    void PadTo(std::size_t bytes) { mBytes.resize(bytes, 0), mBit = bytes * 8; }
    std::vector<std::uint8_t>& Bytes() { return mBytes; }

private:
    std::vector<std::uint8_t> mBytes;
    std::size_t mBit = 0;
};

// The fields are raw header codes. The defaults describe a 44.1 kHz frame of 208 bytes without
// padding. Tests fill this struct by position, so the order of the members matters.
struct FrameHeader
{
    int rate_index = 4; // 64 kbit/s
    int sample_index = 0;
    int mode = 3; // single channel
    // Read only in joint stereo (mode 1), where the bound is (extension + 1) * 4 subbands: 0 gives
    // 4, 3 gives 16.
    int extension = 0;
    bool crc = false;
    int padding = 0;
};

// `layer` and `version` are codes, not numbers: 2 stands for layer II and 3 for layer I, while
// version 3 is MPEG-1 and 2 is MPEG-2. The fields up to the checksum add up to 32 bits.
void PutHeader(BitWriter& out, const FrameHeader& h, int layer = 2, int version = 3)
{
    out.Put(0x7FF, 11);
    out.Put(static_cast<std::uint32_t>(version), 2);
    out.Put(static_cast<std::uint32_t>(layer), 2);
    // The bit is inverted: 1 says that no checksum follows.
    out.Put(h.crc ? 0 : 1, 1);
    out.Put(static_cast<std::uint32_t>(h.rate_index), 4);
    out.Put(static_cast<std::uint32_t>(h.sample_index), 2);
    out.Put(static_cast<std::uint32_t>(h.padding), 1);
    out.Put(0, 1);
    out.Put(static_cast<std::uint32_t>(h.mode), 2);
    out.Put(static_cast<std::uint32_t>(h.extension), 2);
    out.Put(0, 4);
    if (h.crc) {
        // Zeros take the checksum's place and no sum is computed. The header test needs only the
        // two bytes it occupies.
        out.Put(0, 16);
    }
}

// One frame's content: allocation values, one scale factor per part and the 36 codes per subband,
// all with the 65535-level quantiser (allocation value 15, 7 or 3 by the row's width).
struct FrameContent
{
    // By channel and subband. From the bound upward only channel 0's flag counts, and it stands
    // for both channels.
    bool used[2][32] = {};
    // Scale factor indexes, where a larger index means a smaller factor: 3 is 1.0, 6 is 0.5, each
    // three steps halving it. The zero left by default is the largest factor, 2.0.
    int scale[2][32][3] = {};
    // Codes run from 0 to 65534 with silence at 32767, so an entry left at zero in a used subband
    // is a full negative swing, not silence.
    int code[2][32][36] = {};
};

// Indexed by the header's rate code, in kbit/s. Code 15 has no entry and code 0 has no rate to
// size a frame by, so the header test writes those two through PutHeader alone.
constexpr int kRates[15] = {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
constexpr int kSampleRates[3] = {44100, 48000, 32000};

// Writes the parts in the order layer II fixes: header, allocations, scale factor selections,
// scale factors, codes. Used subbands need a rate with one of the larger allocation tables,
// because in the low-rate tables the highest allocation value selects a coarser quantiser than the
// 16-bit codes written here.
void PutFrame(BitWriter& out, const FrameHeader& h, const FrameContent& content)
{
    const std::size_t start = out.Bytes().size();
    PutHeader(out, h);
    const bool single = h.mode == 3;
    const int channels = single ? 1 : 2;
    const int rate = kRates[h.rate_index];
    const int sample_rate = kSampleRates[h.sample_index];
    const MpegAllocationTable& table = MpegAllocationTableFor(single, rate, sample_rate);
    // Subbands below the bound carry separate data for each channel. Plain stereo gets the whole
    // table, joint stereo with extension 0 gets 4, and a single channel gets 0, so that the shared
    // path writes its data once.
    const int bound = std::min(h.mode == 1 ? (h.extension + 1) * 4 : single ? 0 : 32, table.limit);
    for (int sb = 0; sb < table.limit; ++sb) {
        const int bits = table.rows[sb]->bits;
        for (int ch = 0; ch < (sb < bound ? 2 : 1); ++ch) {
            // All ones in the row's width is the highest allocation value, and 0 marks a subband
            // that has no further data in the frame.
            out.Put(content.used[ch][sb] ? (1u << bits) - 1 : 0, bits);
        }
    }
    // From the bound upward the right channel follows the left's flag, since only one allocation
    // was written for both.
    auto used = [&](int ch, int sb) { return content.used[sb < bound ? ch : 0][sb]; };
    for (int sb = 0; sb < table.limit; ++sb) {
        for (int ch = 0; ch < channels; ++ch) {
            if (used(ch, sb)) {
                // Selection 0 says that each of the three parts has its own factor, which is why
                // three are written below.
                out.Put(0, 2); // three scale factors
            }
        }
    }
    for (int sb = 0; sb < table.limit; ++sb) {
        for (int ch = 0; ch < channels; ++ch) {
            for (int part = 0; used(ch, sb) && part < 3; ++part) {
                // Each channel writes its own factors even above the bound. Only the allocations
                // and the codes are shared there.
                out.Put(static_cast<std::uint32_t>(content.scale[ch][sb][part]), 6);
            }
        }
    }
    // Twelve groups of three codes make 36 per subband, and 36 times 32 subbands gives the frame's
    // 1152 samples. The decoder reads the groups in this interleaved order, so the group loop has
    // to stay outermost.
    for (int group = 0; group < 12; ++group) {
        for (int sb = 0; sb < table.limit; ++sb) {
            for (int ch = 0; ch < (sb < bound ? channels : 1); ++ch) {
                for (int s = 0; used(ch, sb) && s < 3; ++s) {
                    out.Put(static_cast<std::uint32_t>(content.code[ch][sb][group * 3 + s]), 16);
                }
            }
        }
    }
    // 1152 samples are 144 bytes for each bit per sample, hence 144000 with the rate in kbit/s.
    // 128 kbit/s at 44.1 kHz gives 417 bytes, rounded down. The next header has to start exactly
    // there, so the rest of the frame is filled with zeros.
    out.PadTo(start + static_cast<std::size_t>(144000 * rate / sample_rate + h.padding));
}

// Turns a fraction of the scale factor into the nearest code: 0 gives 32767, 0.5 gives 49151. Full
// scale would round to 65535 at the top and to -1 at the bottom, so the clamp keeps codes within 0
// to 65534.
int CodeOf(double fraction)
{
    const long code = std::lround((fraction * kFullLevels + kFullLevels - 1) / 2.0);
    return static_cast<int>(std::clamp(code, 0L, static_cast<long>(kFullLevels - 1)));
}

// Every frame's samples, left and right interleaved.
std::vector<float> DecodeAll(std::vector<std::uint8_t> bytes, int* frames = nullptr)
{
    MpegBuffer buffer(bytes.data(), bytes.size());
    MpegAudioDecoder decoder(buffer);
    std::vector<float> out;
    int count = 0;
    // Decode returns null when it has no further frame to give, and that ends the loop. Each
    // frame's samples are copied out before the next call.
    while (const MpegSamples* samples = decoder.Decode()) {
        out.insert(out.end(), samples->interleaved.begin(), samples->interleaved.end());
        ++count;
    }
    // The count lets a test tell how many frames were decoded without working it out from the
    // samples.
    if (frames) {
        *frames = count;
    }
    return out;
}

TEST(MpegAudio, HeadersGiveTheFrameSizeOrAreRejected)
{
    struct Case
    {
        const char* what;
        FrameHeader header;
        int layer;
        int version;
        // The bytes left after the header and any checksum, 0 for a refused header. 128 kbit/s at
        // 44.1 kHz makes a frame of 417 bytes: 413 after the four header bytes, 411 when two more
        // go to the checksum.
        int data_bytes;
    };
    const Case cases[] = {
        {"128 kbit/s at 44.1 kHz", {8, 0, 0, 0, false, 0}, 2, 3, 413},
        {"with padding", {8, 0, 0, 0, false, 1}, 2, 3, 414},
        {"with a checksum", {8, 0, 0, 0, true, 0}, 2, 3, 411},
        {"64 kbit/s at 48 kHz", {4, 1, 3, 0, false, 0}, 2, 3, 188},
        {"free format", {0, 0, 0, 0, false, 0}, 2, 3, 0},
        {"bit rate 15", {15, 0, 0, 0, false, 0}, 2, 3, 0},
        {"sample rate 3", {8, 3, 0, 0, false, 0}, 2, 3, 0},
        {"layer I", {8, 0, 0, 0, false, 0}, 3, 3, 0},
        {"MPEG-2", {8, 0, 0, 0, false, 0}, 2, 2, 0},
    };
    for (const Case& c : cases) {
        BitWriter out;
        out.Put(0, 16); // zero bytes before a header are passed over
        PutHeader(out, c.header, c.layer, c.version);
        // Sixteen bytes are far fewer than the frames announced, so the size has to come from the
        // header alone.
        out.PadTo(16);
        MpegBuffer buffer(out.Bytes().data(), out.Bytes().size());
        EXPECT_EQ(ReadMpegAudioHeader(buffer).data_bytes, c.data_bytes) << c.what;
    }
}

// Stereo rates are halved before a table is chosen: 128 kbit/s counts as 64 and gives 27 subbands,
// 192 counts as 96 and gives 30 at 44.1 kHz but 27 at 48 kHz. Low rates fall to 12 subbands at 32
// kHz and 8 at the other rates.
TEST(MpegAudio, TheAllocationTableFollowsTheRatePerChannel)
{
    struct Case
    {
        bool single;
        int rate;
        int sample_rate;
        int limit;
    };
    const Case cases[] = {{false, 128, 44100, 27}, {false, 192, 44100, 30}, {false, 192, 48000, 27},
                          {true, 48, 32000, 12},   {true, 32, 44100, 8},    {true, 384, 32000, 30},
                          {false, 96, 48000, 8}};
    for (const Case& c : cases) {
        EXPECT_EQ(MpegAudioSubbandLimit(c.single, c.rate, c.sample_rate), c.limit)
            << c.single << " " << c.rate << " " << c.sample_rate;
    }
}

// A steady value in the lowest subband comes out as a tone at the band's centre (1/128 of the sample
// rate) of that amplitude, on both sides alike from a single-channel stream.
TEST(MpegAudio, ASteadySubbandValueBecomesAToneOfItsAmplitude)
{
    FrameContent content;
    content.used[0][0] = true;
    for (int part = 0; part < 3; ++part) {
        content.scale[0][0][part] = 3; // 1.0
    }
    // A quarter of the subband rate lands on the band's centre.
    for (int i = 0; i < 36; ++i) {
        // The values run 0.5, 0, -0.5, 0, a period of four subband samples or 128 output samples.
        // 36 is a multiple of four, so the tone goes on without a break from frame to frame.
        content.code[0][0][i] = CodeOf(0.5 * std::cos(kPi / 2.0 * i));
    }
    BitWriter out;
    for (int frame = 0; frame < 4; ++frame) {
        PutFrame(out, FrameHeader{}, content);
    }
    int frames = 0;
    const std::vector<float> samples = DecodeAll(out.Bytes(), &frames);
    ASSERT_EQ(frames, 4);
    double c = 0.0;
    double s = 0.0;
    const int first = 1024; // past the filter bank's start
    // 24 whole periods of 128 samples, so the sums below pick out this one frequency without a
    // remainder. The range ends at 4096, inside the 4608 samples of the four frames.
    const int count = 3072;
    for (int n = first; n < first + count; ++n) {
        EXPECT_EQ(samples[2 * n], samples[2 * n + 1]);
        c += samples[2 * n] * std::cos(2.0 * kPi * n / 128.0);
        s += samples[2 * n] * std::sin(2.0 * kPi * n / 128.0);
    }
    // Joining the cosine and sine sums makes the result independent of the tone's phase, which the
    // filter bank's delay shifts.
    const double amplitude = 2.0 * std::sqrt(c * c + s * s) / count;
    EXPECT_NEAR(amplitude, 0.5, 0.02);
}

// Above the bound both channels share the codes and scale them each by their own factor.
TEST(MpegAudio, JointStereoSharesCodesAboveTheBound)
{
    FrameContent content;
    // Subband 10 lies above the bound of 4, so this one flag turns it on for both channels.
    content.used[0][10] = true;
    for (int part = 0; part < 3; ++part) {
        content.scale[0][10][part] = 3; // 1.0
        content.scale[1][10][part] = 6; // 0.5
    }
    for (int i = 0; i < 36; ++i) {
        content.code[0][10][i] = CodeOf(0.8 * std::sin(i * 0.7));
    }
    content.used[0][1] = true; // below the bound the left channel alone
    for (int part = 0; part < 3; ++part) {
        content.scale[0][1][part] = 3;
        content.scale[1][1][part] = 3;
    }
    for (int& code : content.code[0][1]) {
        // The middle code decodes to zero. The left-only subband thus takes its place in the bit
        // stream, where a misreading would shift all that follows, yet adds nothing to upset the
        // ratio between the sides.
        code = CodeOf(0.0);
    }
    FrameHeader joint{8, 0, 1, 0, false, 0}; // 128 kbit/s, bound 4
    BitWriter out;
    PutFrame(out, joint, content);
    PutFrame(out, joint, content);
    const std::vector<float> samples = DecodeAll(out.Bytes());
    ASSERT_EQ(samples.size(), 2u * 2 * kMpegAudioFrameSamples);
    double energy = 0.0;
    for (std::size_t n = 0; n < samples.size() / 2; ++n) {
        EXPECT_NEAR(samples[2 * n + 1], 0.5f * samples[2 * n], 1e-5f) << n;
        energy += samples[2 * n] * samples[2 * n];
    }
    // Two silent sides would also pass the ratio check, so there has to be some sound.
    EXPECT_GT(energy, 1.0);
}

// Frames of a stream that changes its rate are stamped by the lengths of the frames before them.
TEST(MpegAudio, EachFrameIsStampedLaterThanTheOneBefore)
{
    // No subband is used: the frames are silent but still have a length and a time.
    FrameContent content;
    BitWriter out;
    for (const int sample_index : {1, 1, 1, 2, 0}) { // 48, 48, 48, 32 and 44.1 kHz
        FrameHeader header;
        header.sample_index = sample_index;
        PutFrame(out, header, content);
    }
    MpegBuffer buffer(out.Bytes().data(), out.Bytes().size());
    MpegAudioDecoder decoder(buffer);
    std::vector<double> times;
    while (const MpegSamples* samples = decoder.Decode()) {
        times.push_back(samples->time);
    }
    const double frame = kMpegAudioFrameSamples;
    // The 32 kHz frame starts at 0.072 s, after three 48 kHz frames of 0.024 s, and its own 0.036
    // s puts the last at 0.108 s. Multiplying the frame number by the current frame's length would
    // put the fourth at 0.108 s instead.
    const std::vector<double> expected{0.0, frame / 48000, 2 * frame / 48000, 3 * frame / 48000,
                                       3 * frame / 48000 + frame / 32000};
    ASSERT_EQ(times.size(), expected.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        EXPECT_NEAR(times[i], expected[i], 1e-12) << i;
    }
}

// The fast transform gives the matrixing's sums: each of the 64 ring values as the plain sum of the 32
// subband samples weighted by cos((16 + i)(2k + 1) pi / 64), for single subbands and for noise.
TEST(MpegAudio, TheFastMatrixingGivesThePlainSums)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    for (int trial = 0; trial < 40; ++trial) {
        float subband[32] = {};
        // The transform is linear, so the 32 unit inputs check each of its weights by itself. The
        // eight noise trials then check that they add up. The fixed seed repeats the same noise on
        // each run.
        if (trial < 32) {
            subband[trial] = 1.0f;
        } else {
            for (float& value : subband) {
                value = sample(random);
            }
        }
        float fast[64];
        MpegMatrixing(subband, fast);
        for (int i = 0; i < 64; ++i) {
            double sum = 0.0;
            for (int k = 0; k < 32; ++k) {
                sum += std::cos((16 + i) * (2 * k + 1) * kPi / 64.0) * subband[k];
            }
            ASSERT_NEAR(fast[i], sum, 2e-5) << "trial " << trial << ", value " << i;
        }
    }
}

// The standard's analysis filter bank, with the window the decoder's synthesis derives from.
std::vector<std::array<double, 32>> Analyse(const std::vector<double>& input)
{
    // The synthesis window is 32 times the analysis window, which is why each product below is
    // divided by 32.
    const std::array<float, 512>& window = MpegSynthesisWindow();
    std::vector<std::array<double, 32>> blocks;
    // Each step takes in 32 new samples, t being the newest, and yields one value per subband.
    // Samples before the start count as zero, so the first blocks are part silence.
    for (std::size_t t = 31; t < input.size(); t += 32) {
        double folded[64] = {};
        for (int i = 0; i < 512; ++i) {
            const double x = t >= static_cast<std::size_t>(i) ? input[t - static_cast<std::size_t>(i)] : 0.0;
            // The 512 windowed samples fold into 64 sums of eight, as the cosines below repeat
            // over that distance but for a sign that the window already carries.
            folded[i % 64] += x * window[static_cast<std::size_t>(i)] / 32.0;
        }
        std::array<double, 32> block{};
        for (int k = 0; k < 32; ++k) {
            for (int i = 0; i < 64; ++i) {
                block[static_cast<std::size_t>(k)] +=
                    std::cos((2 * k + 1) * (i - 16) * kPi / 64.0) * folded[i];
            }
        }
        blocks.push_back(block);
    }
    return blocks;
}

// Finds the smallest factor that still covers the peak, so the codes use as much of their range as
// they can. A peak of 0.3 gives index 8 (about 0.315), because index 9 is 0.25. Silence runs to
// 62, the last valid index.
int ScaleIndexFor(double peak)
{
    int index = 0;
    while (index < 62 && MpegScaleFactor(index + 1) >= peak) {
        ++index;
    }
    return index;
}

// Three tones in the lower half of the band, split by the reference analysis and coded finely, come
// back as they went in, later by the filter banks' delay.
TEST(MpegAudio, AnalysedSoundComesBackAfterTheFilterDelay)
{
    constexpr int kFrames = 6;
    constexpr int kLength = kFrames * kMpegAudioFrameSamples;
    std::vector<double> input(kLength);
    for (int n = 0; n < kLength; ++n) {
        input[static_cast<std::size_t>(n)] = 0.3 * std::sin(2 * kPi * 500.0 * n / 32000.0) +
                                             0.2 * std::sin(2 * kPi * 1700.0 * n / 32000.0 + 1.0) +
                                             0.2 * std::sin(2 * kPi * 3100.0 * n / 32000.0 + 2.0);
    }
    const std::vector<std::array<double, 32>> blocks = Analyse(input);
    const FrameHeader header{14, 2, 3, 0, false, 0}; // 384 kbit/s at 32 kHz, single channel
    BitWriter out;
    for (int frame = 0; frame < kFrames; ++frame) {
        FrameContent content;
        // Each subband is 500 Hz wide at 32 kHz, so sixteen reach 8 kHz, well above the highest
        // tone at 3100 Hz.
        for (int sb = 0; sb < 16; ++sb) {
            content.used[0][sb] = true;
            for (int part = 0; part < 3; ++part) {
                double peak = 0.0;
                for (int i = 0; i < 12; ++i) {
                    // 36 blocks per frame in three parts of twelve. The last index is 5 * 36 + 2 *
                    // 12 + 11 = 215, the last of the 216 blocks that 6912 samples give.
                    peak =
                        std::max(peak, std::fabs(blocks[static_cast<std::size_t>(frame * 36 + part * 12 + i)]
                                                       [static_cast<std::size_t>(sb)]));
                }
                const int index = ScaleIndexFor(peak);
                content.scale[0][sb][part] = index;
                for (int i = 0; i < 12; ++i) {
                    const double value = blocks[static_cast<std::size_t>(frame * 36 + part * 12 + i)]
                                               [static_cast<std::size_t>(sb)];
                    // The factor covers the part's peak, so the quotient stays within -1 to 1 and
                    // CodeOf has nothing to clip but full scale itself.
                    content.code[0][sb][part * 12 + i] = CodeOf(value / MpegScaleFactor(index));
                }
            }
        }
        PutFrame(out, header, content);
    }
    const std::vector<float> samples = DecodeAll(out.Bytes());
    ASSERT_EQ(samples.size(), 2u * kLength);
    // The analysis and synthesis banks together delay the sound by 512 - 31 samples. An offset
    // wrong by even one sample would spoil the comparison.
    constexpr int kDelay = 481;
    double signal = 0.0;
    double error = 0.0;
    // Starting at 1024 skips the banks' start and keeps n - kDelay from falling below zero.
    for (int n = 1024; n < kLength; ++n) {
        const double want = input[static_cast<std::size_t>(n - kDelay)];
        signal += want * want;
        error += (samples[2 * static_cast<std::size_t>(n)] - want) *
                 (samples[2 * static_cast<std::size_t>(n)] - want);
    }
    // 40 dB means that the error has less than a ten-thousandth of the signal's power.
    EXPECT_GT(10.0 * std::log10(signal / error), 40.0);
}

TEST(MpegAudio, ATruncatedFrameGivesNoSamples)
{
    FrameContent content;
    BitWriter out;
    PutFrame(out, FrameHeader{}, content);
    std::vector<std::uint8_t> bytes = out.Bytes();
    // The frame's few allocation bits lie well before the cut and only zero filling is lost. The
    // frame has to be refused because it is shorter than its header says.
    bytes.resize(bytes.size() / 2);
    // Starts at -1 so that the 0 expected below can only come from DecodeAll.
    int frames = -1;
    EXPECT_TRUE(DecodeAll(bytes, &frames).empty());
    EXPECT_EQ(frames, 0);
}

// Running totals that CollectSamples updates through the callback's user pointer. The two flags,
// once false, stay false. last_time starts below zero so that a first frame at time 0 counts as in
// order.
struct SoundTrack
{
    int frames = 0;
    double last_time = -1.0;
    bool in_order = true;
    double energy = 0.0;
    float peak = 0.0f;
    bool finite = true;
};

void CollectSamples(MpegDecoder* /*decoder*/, const MpegSamples* samples, void* user)
{
    auto* track = static_cast<SoundTrack*>(user);
    track->in_order = track->in_order && samples->time > track->last_time;
    track->last_time = samples->time;
    track->frames += 1;
    for (float value : samples->interleaved) {
        track->finite = track->finite && std::isfinite(value);
        track->energy += static_cast<double>(value) * value;
        // std::max passes over a NaN here, so the peak alone would not show one. The finite flag
        // does.
        track->peak = std::max(track->peak, std::fabs(value));
    }
}

void IgnoreFrame(MpegDecoder*, const MpegFrame*, void*) {}

// The title's sound keeps step with its pictures by the clock and lasts as long as they do.
TEST(MpegAudio, TheTitlesSoundTrackKeepsStepWithThePicture)
{
    MpegDecoder* decoder = MpegDecoder_CreateWithFilename(kIntro);
    ASSERT_NE(decoder, nullptr);
    SoundTrack track;
    MpegDecoder_SetVideoDecodeCallback(decoder, IgnoreFrame, nullptr);
    MpegDecoder_SetAudioDecodeCallback(decoder, CollectSamples, &track);
    MpegDecoder_SetAudioEnabled(decoder, true, 0);
    const int rate = MpegDecoder_GetSampleRate(decoder);
    ASSERT_GT(rate, 0);
    MpegDecoder_Decode(decoder, 1.0);
    const double frame_seconds = double(kMpegAudioFrameSamples) / rate;
    // Sound comes in whole frames, so a second of decoding may overrun by up to one frame: at 44.1
    // kHz that would be 39 frames, or about 1.019 s. The 1e-9 allows for rounding.
    EXPECT_GE(track.frames * frame_seconds, 1.0);
    EXPECT_LT(track.frames * frame_seconds, 1.0 + frame_seconds + 1e-9);
    // The limit on steps ends the test with a failure, not a hang, if the decoder never reports
    // its end.
    for (int step = 0; step < 20 && !MpegDecoder_HasEnded(decoder); ++step) {
        MpegDecoder_Decode(decoder, 1.0);
    }
    EXPECT_TRUE(MpegDecoder_HasEnded(decoder));
    EXPECT_TRUE(track.in_order);
    EXPECT_TRUE(track.finite);
    EXPECT_NEAR(track.frames * frame_seconds, 8.0, 0.2);
    // Two sides per sample, hence the factor 2. The lower limit on the result catches a track that
    // decodes in good order but silent.
    const double rms = std::sqrt(track.energy / (track.frames * 2.0 * kMpegAudioFrameSamples));
    EXPECT_GT(rms, 0.01);
    EXPECT_LT(track.peak, 1.2f);
    MpegDecoder_Destroy(decoder);
}

TEST(MpegAudio, OnlyStreamsZeroToThreeCanBeChosen)
{
    // The first entry spells out the pair type, and the braced ones after it are converted to it.
    for (const auto& [index, frames_wanted] : {std::pair{0, true}, {4, false}, {-1, false}}) {
        MpegDecoder* decoder = MpegDecoder_CreateWithFilename(kIntro);
        ASSERT_NE(decoder, nullptr);
        SoundTrack track;
        MpegDecoder_SetAudioDecodeCallback(decoder, CollectSamples, &track);
        MpegDecoder_SetAudioEnabled(decoder, true, index);
        MpegDecoder_Decode(decoder, 0.5);
        EXPECT_EQ(track.frames > 0, frames_wanted) << index;
        MpegDecoder_Destroy(decoder);
    }
}

// Streams of every sample rate, one and two channels and high and low bit rates (so each allocation
// table), encoded by ffmpeg from noise, decode to what ffmpeg's floating-point decoder makes of them.
TEST(MpegAudio, FfmpegsStreamsDecodeAsFfmpegDecodesThem)
{
    REAL_TOOL_OR_SKIP("ffmpeg");
    ScratchWorkingFolder folder("mpeg_audio_ffmpeg");
    struct Case
    {
        int sample_rate;
        int channels;
        int kbps;
    };
    // Per channel these rates reach each table size: 30 subbands (44.1 kHz stereo), 27 (48 kHz),
    // 12 (32 kHz) and 8 (32 kbit/s at 44.1 kHz).
    const Case cases[] = {{44100, 2, 192}, {48000, 2, 256}, {32000, 2, 64}, {32000, 1, 48},
                          {44100, 1, 32},  {48000, 1, 160}, {44100, 2, 384}};
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.sample_rate) + " Hz, " + std::to_string(c.channels) +
                                 " channel(s), " + std::to_string(c.kbps) + " kbit/s";
        const std::string make =
            "ffmpeg -y -f lavfi -i 'anoisesrc=d=1.5:c=pink:a=0.3:seed=11:r=" + std::to_string(c.sample_rate) +
            "' -ac " + std::to_string(c.channels) + " -c:a mp2 -b:a " + std::to_string(c.kbps) +
            "k sound.mp2";
        ASSERT_EQ(real_tools::Run(make), 0) << what;
        // The reference is decoded and stored as floats, since rounding to 16 bits would add noise
        // of its own to the comparison.
        ASSERT_EQ(real_tools::Run("ffmpeg -y -c:a mp2float -i sound.mp2 -f f32le -c:a pcm_f32le sound.raw"),
                  0)
            << what;
        const std::vector<std::uint8_t> raw = real_tools::FileBytes("sound.raw");
        std::vector<float> reference(raw.size() / sizeof(float));
        std::memcpy(reference.data(), raw.data(), reference.size() * sizeof(float));
        const std::vector<float> ours = DecodeAll(real_tools::FileBytes("sound.mp2"));
        const std::size_t pairs = ours.size() / 2;
        // Our output has two sides even for one channel, while the reference has only the stream's
        // own channels. The sizes have to agree before the loop indexes the reference.
        ASSERT_EQ(pairs * c.channels, reference.size()) << what;
        double signal = 0.0;
        double error = 0.0;
        for (std::size_t n = 0; n < pairs; ++n) {
            for (int ch = 0; ch < c.channels; ++ch) {
                const double want = reference[n * c.channels + ch];
                const double diff = ours[2 * n + ch] - want;
                signal += want * want;
                error += diff * diff;
            }
            if (c.channels == 1) {
                EXPECT_EQ(ours[2 * n], ours[2 * n + 1]);
            }
        }
        ASSERT_GT(signal, 0.0) << what;
        // The floor on the error avoids dividing by zero when both outputs are identical. 90 dB
        // leaves the error a billionth of the signal's power.
        EXPECT_GT(10.0 * std::log10(signal / std::max(error, 1e-30)), 90.0) << what;
    }
}

// A movie with two sound streams of different rates, muxed by ffmpeg: choosing the second after opening
// plays that stream alone from its first frame (ffmpeg's decoding of it), at its own rate.
TEST(MpegAudio, TheSecondSoundStreamPlaysAloneFromItsFirstFrame)
{
    REAL_TOOL_OR_SKIP("ffmpeg");
    ScratchWorkingFolder folder("mpeg_audio_second_stream");
    ASSERT_EQ(real_tools::Run("ffmpeg -y -f lavfi -i testsrc=size=64x48:rate=25:d=2 -f lavfi -i "
                              "'sine=f=440:r=44100:d=2' -f lavfi -i 'anoisesrc=d=2:c=pink:a=0.3:r=32000' "
                              "-map 0 -map 1 -map 2 -c:v mpeg1video -c:a mp2 -b:a 128k -f mpeg two.mpg"),
              0);
    // The reference comes from the same muxed file, so the noise needs no fixed seed. 0:a:1 is the
    // second sound stream, counted from zero like the decoder's index 1.
    ASSERT_EQ(real_tools::Run("ffmpeg -y -c:a mp2float -i two.mpg -map 0:a:1 -f f32le -c:a pcm_f32le b.raw"),
              0);
    const std::vector<std::uint8_t> raw = real_tools::FileBytes("b.raw");
    std::vector<float> reference(raw.size() / sizeof(float));
    std::memcpy(reference.data(), raw.data(), reference.size() * sizeof(float));

    MpegDecoder* decoder = MpegDecoder_CreateWithFilename("two.mpg");
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(MpegDecoder_GetNumAudioStreams(decoder), 2);
    EXPECT_EQ(MpegDecoder_GetSampleRate(decoder), 44100);
    // Chosen before any sound is decoded, so the stream's first frame is still to come. The
    // reported rate has to change with it.
    MpegDecoder_SetAudioEnabled(decoder, true, 1);
    EXPECT_EQ(MpegDecoder_GetSampleRate(decoder), 32000);
    std::vector<float> ours;
    while (const MpegSamples* samples = MpegDecoder_DecodeAudio(decoder)) {
        for (int n = 0; n < samples->count; ++n) {
            // The source has one channel, so the left side alone lines up with the reference.
            ours.push_back(samples->interleaved[2 * static_cast<std::size_t>(n)]);
        }
    }
    MpegDecoder_Destroy(decoder);
    // A lost first frame or any frame of the other stream would show here as a difference in
    // length.
    ASSERT_EQ(ours.size(), reference.size());
    double signal = 0.0;
    double error = 0.0;
    for (std::size_t n = 0; n < ours.size(); ++n) {
        signal += double(reference[n]) * reference[n];
        error += (double(ours[n]) - reference[n]) * (double(ours[n]) - reference[n]);
    }
    EXPECT_GT(10.0 * std::log10(signal / std::max(error, 1e-30)), 90.0);
}

} // namespace

namespace {

// Gives the tests on unsuitable input the log capture, so that they can check that nothing was
// reported.
class MpegFromOtherFormats : public LogCapture
{
};

void CountPicture(MpegDecoder*, const MpegFrame*, void* user)
{
    *static_cast<int*>(user) += 1;
}

} // namespace

// Sound at MPEG-2's half rates (ffmpeg keeps a 16 to 24 kHz source's rate): its first header is refused,
// and the frame data after it, which holds patterns that pass for MPEG-1 headers, is never played; a
// movie with such sound plays silent, and the decoder reports nothing.
TEST_F(MpegFromOtherFormats, HalfRateSoundGivesNoSamplesAndNothingIsReported)
{
    REAL_TOOL_OR_SKIP("ffmpeg");
    ScratchWorkingFolder folder("mpeg_half_rate");
    for (const int rate : {16000, 22050, 24000}) {
        SCOPED_TRACE(rate);
        const std::string noise = "anoisesrc=d=2:c=white:a=0.5:seed=3:r=" + std::to_string(rate);
        ASSERT_EQ(real_tools::Run("ffmpeg -y -f lavfi -i '" + noise + "' -ac 2 -c:a mp2 -b:a 64k half.mp2"),
                  0);
        // The bare stream goes straight to the sound decoder first. The movie below then takes the
        // same kind of sound through the system stream.
        EXPECT_TRUE(DecodeAll(real_tools::FileBytes("half.mp2")).empty());
        ASSERT_EQ(real_tools::Run("ffmpeg -y -f lavfi -i testsrc=size=64x48:rate=25:d=2 -f lavfi -i '" +
                                  noise + "' -c:v mpeg1video -c:a mp2 -b:a 64k -f mpeg movie.mpg"),
                  0);
        MpegDecoder* decoder = MpegDecoder_CreateWithFilename("movie.mpg");
        ASSERT_NE(decoder, nullptr);
        SoundTrack track;
        MpegDecoder_SetVideoDecodeCallback(decoder, IgnoreFrame, nullptr);
        MpegDecoder_SetAudioDecodeCallback(decoder, CollectSamples, &track);
        MpegDecoder_SetAudioEnabled(decoder, true, 0);
        for (int step = 0; step < 5 && !MpegDecoder_HasEnded(decoder); ++step) {
            MpegDecoder_Decode(decoder, 1.0);
        }
        EXPECT_EQ(track.frames, 0);
        MpegDecoder_Destroy(decoder);
        // Read after the decoder is destroyed, so that anything reported during its destruction
        // counts too.
        EXPECT_EQ(TakeLog(), "");
    }
}

// Frame data damaged anywhere (the headers kept) decodes within full scale, whatever it asks for.
TEST(MpegAudio, DamagedFrameDataNeverPassesFullScale)
{
    REAL_TOOL_OR_SKIP("ffmpeg");
    ScratchWorkingFolder folder("mpeg_damaged_frames");
    ASSERT_EQ(
        real_tools::Run("ffmpeg -y -f lavfi -i 'anoisesrc=d=1:c=pink:a=0.9:seed=5:r=44100' -ac 2 -c:a mp2 "
                        "-b:a 192k loud.mp2"),
        0);
    std::vector<std::uint8_t> bytes = real_tools::FileBytes("loud.mp2");
    std::minstd_rand random(41);
    for (std::size_t i = 0; i + 4 < bytes.size(); ++i) {
        // Bytes i and i + 1 have not been altered yet, so this sees ffmpeg's own data. Chance
        // matches inside a frame are spared as well, which does no harm.
        const bool header = bytes[i] == 0xFF && (bytes[i + 1] & 0xF0) == 0xF0;
        if (header) {
            // With the loop's own step this passes over the four header bytes, keeping the frame
            // sizes readable so that decoding reaches the damaged data.
            i += 3;
        } else if (random() % 3 == 0) {
            bytes[i] = static_cast<std::uint8_t>(random());
        }
    }
    int frames = 0;
    const std::vector<float> samples = DecodeAll(bytes, &frames);
    // Without this, a decoder that gave up at once would pass the loop below with nothing to
    // check.
    EXPECT_GT(frames, 0);
    for (const float value : samples) {
        ASSERT_LE(std::fabs(value), 1.0f);
    }
}

// A DVD-style program stream (MPEG-2 packs, as ffmpeg's vob muxer writes): none of its packets is cut as
// MPEG-1's, so no picture and no sound comes of it, and the decoder reports nothing.
TEST_F(MpegFromOtherFormats, AnMpeg2ProgramStreamShowsNothingAndNothingIsReported)
{
    REAL_TOOL_OR_SKIP("ffmpeg");
    ScratchWorkingFolder folder("mpeg_program_stream");
    ASSERT_EQ(real_tools::Run("ffmpeg -y -f lavfi -i testsrc=size=64x48:rate=25:d=2 -f lavfi -i "
                              "'sine=f=440:d=2:r=48000' -c:v mpeg1video -c:a mp2 -f vob movie.vob"),
              0);
    MpegDecoder* decoder = MpegDecoder_CreateWithFilename("movie.vob");
    ASSERT_NE(decoder, nullptr);
    int pictures = 0;
    SoundTrack track;
    MpegDecoder_SetVideoDecodeCallback(decoder, CountPicture, &pictures);
    MpegDecoder_SetAudioDecodeCallback(decoder, CollectSamples, &track);
    MpegDecoder_SetAudioEnabled(decoder, true, 0);
    for (int step = 0; step < 5 && !MpegDecoder_HasEnded(decoder); ++step) {
        MpegDecoder_Decode(decoder, 1.0);
    }
    // Even with nothing to play the decoder has to reach the end of the file within the five
    // steps.
    EXPECT_TRUE(MpegDecoder_HasEnded(decoder));
    EXPECT_EQ(pictures, 0);
    EXPECT_EQ(track.frames, 0);
    MpegDecoder_Destroy(decoder);
    EXPECT_EQ(TakeLog(), "");
}
