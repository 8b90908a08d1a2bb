// The MPEG-1 decoder on our own movies: the title movie's first second by the clock, a 100 x 50 movie
// against ffmpeg's decoding of it (made with the movie by tools/make_intro_movie), looping, the code
// tables, and damaged streams, which end without reading outside their bytes.
#include "movie_files.h"
#include "render/video/mpeg_buffer.h"
#include "render/video/mpeg_decoder.h"
#include "render/video/mpeg_demux.h"
#include "render/video/mpeg_video.h"
#include "render/video/mpeg_vlc.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>

namespace {

using namespace render::mpeg;

const std::string kSmallLuma = std::string(TOLVEK_TEST_DATA) + "/movie_100x50_yuv_0_29.raw";

std::vector<std::uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Collected
{
    std::vector<double> times;
    std::vector<std::vector<std::uint8_t>> luma;
    bool keep_pictures = false;
};

void CollectFrame(MpegDecoder* /*decoder*/, const MpegFrame* frame, void* user)
{
    auto* collected = static_cast<Collected*>(user);
    collected->times.push_back(frame->time);
    if (collected->keep_pictures) {
        std::vector<std::uint8_t> luma;
        for (int y = 0; y < frame->height; ++y) {
            const std::uint8_t* row = frame->y.data + static_cast<std::size_t>(y) * frame->y.width;
            luma.insert(luma.end(), row, row + frame->width);
        }
        collected->luma.push_back(std::move(luma));
    }
}

TEST(MpegDecoder, TheTitlesFirstSecondDeliversThirtyPicturesStampedByTheClock)
{
    MpegDecoder* decoder = MpegDecoder_CreateWithFilename(kIntro);
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(MpegDecoder_GetWidth(decoder) % 16, 0);
    EXPECT_DOUBLE_EQ(MpegDecoder_GetFrameRate(decoder), 30.0);
    Collected collected;
    MpegDecoder_SetVideoDecodeCallback(decoder, CollectFrame, &collected);
    MpegDecoder_Decode(decoder, 1.0);
    ASSERT_EQ(collected.times.size(), 30u);
    for (std::size_t i = 0; i < collected.times.size(); ++i) {
        EXPECT_NEAR(collected.times[i], i / 30.0, 1e-9);
    }
    // A step of 0 decodes nothing; the whole movie is 8 seconds long.
    MpegDecoder_Decode(decoder, 0.0);
    EXPECT_EQ(collected.times.size(), 30u);
    MpegDecoder_Decode(decoder, 10.0);
    EXPECT_EQ(collected.times.size(), 240u);
    EXPECT_TRUE(MpegDecoder_HasEnded(decoder));
    MpegDecoder_Destroy(decoder);
}

TEST(MpegDecoder, PlanesAreWholeMacroblocksAndPicturesMatchTheReferenceDecoding)
{
    MpegDecoder* decoder = MpegDecoder_CreateWithFilename(kSmall);
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(MpegDecoder_GetWidth(decoder), 100);
    EXPECT_EQ(MpegDecoder_GetHeight(decoder), 50);
    const MpegFrame* first = MpegDecoder_DecodeVideo(decoder);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ((std::vector<int>{first->y.width, first->y.height, first->cb.width, first->cb.height,
                                first->cr.width, first->cr.height}),
              (std::vector<int>{112, 64, 56, 32, 56, 32}));
    MpegDecoder_Rewind(decoder);
    Collected collected;
    collected.keep_pictures = true;
    MpegDecoder_SetVideoDecodeCallback(decoder, CollectFrame, &collected);
    MpegDecoder_Decode(decoder, 2.0);
    ASSERT_EQ(collected.luma.size(), 30u);
    const std::vector<std::uint8_t> reference = ReadFileBytes(kSmallLuma);
    ASSERT_EQ(reference.size(), 2u * (100 * 50 + 2 * 50 * 25));
    for (int which : {0, 1}) {
        const std::vector<std::uint8_t>& ours = collected.luma[which == 0 ? 0 : 29];
        int worst = 0;
        for (std::size_t i = 0; i < ours.size(); ++i) {
            worst = std::max(worst, std::abs(ours[i] - reference[which * 7500 + i]));
        }
        // Inverse transforms may round apart by a step, and P pictures carry it on.
        EXPECT_LE(worst, 3) << "picture " << (which == 0 ? 0 : 29);
    }
    MpegDecoder_Destroy(decoder);
}

// The exact inverse transform of premultiplied coefficients: each one divided by its unrounded
// premultiplier 32 s(u) s(v), so that the rounding of the premultipliers (2 for 2.44 at (7, 7)) stays in.
int ExactPixel(const int* premultiplied, int x, int y)
{
    const auto s = [](int k) { return k == 0 ? 1.0 : std::sqrt(2.0) * std::cos(k * M_PI / 16.0); };
    double sum = 0.0;
    for (int v = 0; v < 8; ++v) {
        for (int u = 0; u < 8; ++u) {
            const double cu = u == 0 ? std::sqrt(0.5) : 1.0;
            const double cv = v == 0 ? std::sqrt(0.5) : 1.0;
            const double coefficient = premultiplied[v * 8 + u] / (32.0 * s(u) * s(v));
            sum += cu * cv * coefficient * std::cos((2 * x + 1) * u * M_PI / 16.0) *
                   std::cos((2 * y + 1) * v * M_PI / 16.0);
        }
    }
    return static_cast<int>(std::lround(sum / 4.0));
}

// The integer transform of premultiplied coefficients: the premultipliers are 32 s(u) s(v) rounded, a DC
// alone gives (DC + 128) >> 8 everywhere (also through the full transform), and random blocks come out
// within a step of the exact transform of the same premultiplied values.
TEST(MpegTransform, PremultipliedIntegerTransformFollowsTheExactOne)
{
    EXPECT_EQ(MpegPremultiplier(0), 32);
    EXPECT_EQ(MpegPremultiplier(1), 44);
    EXPECT_EQ(MpegPremultiplier(9), 62);
    EXPECT_EQ(MpegPremultiplier(7), 9);
    EXPECT_EQ(MpegPremultiplier(63), 2);
    for (const auto& [dc, pixel] : {std::pair{-4, 0}, {-5, -1}, {4, 1}, {12, 2}, {2040, 255}}) {
        int block[64] = {};
        block[0] = dc * MpegPremultiplier(0);
        int shortcut[64];
        int full[64];
        MpegInverseTransform(block, true, shortcut);
        MpegInverseTransform(block, false, full);
        EXPECT_EQ(shortcut[0], pixel) << dc;
        EXPECT_EQ(std::vector<int>(shortcut, shortcut + 64), std::vector<int>(full, full + 64)) << dc;
        EXPECT_EQ(std::count(shortcut, shortcut + 64, pixel), 64) << dc;
    }
    std::mt19937 random(5);
    int worst = 0;
    for (int trial = 0; trial < 200; ++trial) {
        int block[64] = {};
        for (int k = 0; k < 10; ++k) {
            const int index = static_cast<int>(random() % 64);
            block[index] = (static_cast<int>(random() % 601) - 300) * MpegPremultiplier(index);
        }
        int out[64];
        MpegInverseTransform(block, false, out);
        for (int i = 0; i < 64; ++i) {
            worst = std::max(worst, std::abs(out[i] - ExactPixel(block, i % 8, i / 8)));
        }
    }
    EXPECT_LE(worst, 1);
}

TEST(MpegDecoder, LoopingRewindsInsteadOfEnding)
{
    MpegDecoder* decoder = MpegDecoder_CreateWithFilename(kSmall);
    ASSERT_NE(decoder, nullptr);
    Collected collected;
    MpegDecoder_SetVideoDecodeCallback(decoder, CollectFrame, &collected);
    MpegDecoder_SetLoop(decoder, true);
    for (int i = 0; i < 90; ++i) {
        MpegDecoder_Decode(decoder, 1.0 / 30.0);
    }
    EXPECT_FALSE(MpegDecoder_HasEnded(decoder));
    EXPECT_GE(collected.times.size(), 80u);
    EXPECT_LT(MpegDecoder_GetTime(decoder), 1.0);
    MpegDecoder_Destroy(decoder);
}

TEST(MpegCodeTables, EveryTableIsPrefixFree)
{
    for (const VlcTable* table : {&MacroblockAddressIncrement(), &MacroblockTypeI(), &MacroblockTypeP(),
                                  &MacroblockTypeB(), &CodedBlockPattern(), &MotionCode(),
                                  &DctSizeLuminance(), &DctSizeChrominance(), &DctCoefficient()}) {
        EXPECT_TRUE(table->IsPrefixFree());
    }
}

TEST(MpegBuffer, ReadsBitsMostSignificantFirstAndGrowsByDoubling)
{
    const std::uint8_t bytes[] = {0xA5, 0x0F};
    MpegBuffer fixed(bytes, 2);
    EXPECT_EQ(fixed.Read(3), 0x5u);
    EXPECT_EQ(fixed.Read(9), 0x050u);
    EXPECT_EQ(fixed.Read(8), 0u); // past the end
    EXPECT_FALSE(fixed.Append(bytes, 2));
    MpegBuffer growing;
    const std::vector<std::uint8_t> block(200 * 1024, 0x11);
    ASSERT_TRUE(growing.Append(block.data(), block.size()));
    EXPECT_EQ(growing.Capacity(), 256u * 1024);
}

// A file-backed buffer holds at most 128 KiB of its file, refilled as it is read, and starts over on a
// rewind; it closes the file at the end when asked.
TEST(MpegBuffer, AFileBackedBufferReadsTheFileThroughAWindowOfItsOwnSize)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::vector<std::uint8_t> bytes(300 * 1024);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 % 251);
    }
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::rewind(file);
    MpegBuffer buffer(file, true);
    std::size_t held = 0;
    std::size_t wrong = 0;
    for (const std::uint8_t byte : bytes) {
        wrong += buffer.Read(8) != byte;
        held = std::max(held, buffer.Size());
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(held, 128u * 1024);
    EXPECT_EQ(buffer.Capacity(), 128u * 1024);
    EXPECT_FALSE(buffer.Has(1));
    buffer.Rewind();
    EXPECT_EQ(buffer.Read(16), (std::uint32_t{bytes[0]} << 8) | bytes[1]);
}

// A damaged header ends the stream at once: no pack, a frame-rate code outside 1 to 8, cut short.
TEST(MpegDecoder, DamagedStreamsEndWithoutPictures)
{
    std::vector<std::vector<std::uint8_t>> streams = {{}, {0x00, 0x00, 0x01}};
    std::vector<std::uint8_t> movie = ReadFileBytes(kSmall);
    ASSERT_FALSE(movie.empty());
    std::size_t header = 0;
    for (std::size_t i = 0; i + 8 < movie.size(); ++i) {
        if (movie[i] == 0 && movie[i + 1] == 0 && movie[i + 2] == 1 && movie[i + 3] == 0xB3) {
            header = i;
            break;
        }
    }
    ASSERT_NE(header, 0u);
    for (int code : {0, 9, 15}) {
        std::vector<std::uint8_t> damaged = movie;
        damaged[header + 7] = static_cast<std::uint8_t>((damaged[header + 7] & 0xF0) | code);
        streams.push_back(damaged);
    }
    streams.emplace_back(movie.begin() + 20, movie.end()); // no pack header
    for (const std::vector<std::uint8_t>& stream : streams) {
        MpegDecoder* decoder = MpegDecoder_CreateWithMemory(stream.data(), stream.size());
        ASSERT_NE(decoder, nullptr);
        Collected collected;
        MpegDecoder_SetVideoDecodeCallback(decoder, CollectFrame, &collected);
        MpegDecoder_Decode(decoder, 1.0);
        EXPECT_TRUE(MpegDecoder_HasEnded(decoder)) << stream.size();
        EXPECT_TRUE(collected.times.empty()) << stream.size();
        MpegDecoder_Destroy(decoder);
    }
    EXPECT_EQ(MpegDecoder_CreateWithFilename("no such movie.mpg"), nullptr);
}

// The title movie (about 900 KiB) plays whole while its decoder holds no more than 128 KiB of the file.
TEST(MpegDecoder, AMovieFileIsReadThroughAWindowNotHeldWhole)
{
    struct Held
    {
        std::size_t most = 0;
        int pictures = 0;
    } held;
    MpegDecoder* decoder = MpegDecoder_CreateWithFilename(kIntro);
    ASSERT_NE(decoder, nullptr);
    MpegDecoder_SetVideoDecodeCallback(
        decoder,
        [](MpegDecoder* playing, const MpegFrame*, void* user) {
            auto* seen = static_cast<Held*>(user);
            seen->most = std::max(seen->most, playing->main_buffer->Size());
            seen->pictures += 1;
        },
        &held);
    MpegDecoder_Decode(decoder, 10.0);
    EXPECT_TRUE(MpegDecoder_HasEnded(decoder));
    EXPECT_EQ(held.pictures, 240);
    EXPECT_GT(held.most, 0u);
    EXPECT_LE(held.most, 128u * 1024);
    MpegDecoder_Destroy(decoder);
}

// Decoding item by item runs the same end handling as Decode: the stream ends, or with looping it
// rewinds and the next call gives the first item again.
TEST(MpegDecoder, PictureByPictureAndSoundBySoundTheEndEndsOrRewinds)
{
    for (const bool sound : {false, true}) {
        for (const bool loop : {false, true}) {
            SCOPED_TRACE(std::string(sound ? "sound" : "pictures") + (loop ? " looping" : ""));
            MpegDecoder* decoder = MpegDecoder_CreateWithFilename(sound ? kIntro : kSmall);
            ASSERT_NE(decoder, nullptr);
            MpegDecoder_SetLoop(decoder, loop);
            auto next = [&]() -> const double* {
                if (sound) {
                    const MpegSamples* samples = MpegDecoder_DecodeAudio(decoder);
                    return samples ? &samples->time : nullptr;
                }
                const MpegFrame* frame = MpegDecoder_DecodeVideo(decoder);
                return frame ? &frame->time : nullptr;
            };
            int items = 0;
            while (next() && items < 100000) {
                items += 1;
            }
            EXPECT_GT(items, 10);
            EXPECT_EQ(MpegDecoder_HasEnded(decoder), !loop);
            const double* first_again = next();
            if (loop) {
                ASSERT_NE(first_again, nullptr);
                EXPECT_DOUBLE_EQ(*first_again, 0.0);
            } else {
                EXPECT_EQ(first_again, nullptr);
            }
            MpegDecoder_Destroy(decoder);
        }
    }
}

// An open file (kept open when asked) and a caller's buffer (kept when asked) play as the file name does.
TEST(MpegDecoder, AnOpenFileAndACallersBufferPlayAsTheFileNameDoes)
{
    const std::vector<std::uint8_t> movie = ReadFileBytes(kSmall);
    auto first_luma = [](MpegDecoder* decoder) {
        const MpegFrame* frame = MpegDecoder_DecodeVideo(decoder);
        std::vector<std::uint8_t> luma;
        if (frame) {
            luma.assign(frame->y.data, frame->y.data + frame->y.width * frame->y.height);
        }
        MpegDecoder_Destroy(decoder);
        return luma;
    };
    const std::vector<std::uint8_t> by_name = first_luma(MpegDecoder_CreateWithFilename(kSmall));
    ASSERT_FALSE(by_name.empty());

    std::FILE* file = std::fopen(kSmall.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(first_luma(MpegDecoder_CreateWithFile(file, false)), by_name);
    EXPECT_EQ(std::fseek(file, 0, SEEK_SET), 0); // still open
    std::fclose(file);
    EXPECT_EQ(MpegDecoder_CreateWithFile(nullptr, true), nullptr);

    MpegBuffer kept(movie.data(), movie.size());
    EXPECT_EQ(first_luma(MpegDecoder_CreateWithBuffer(&kept, false)), by_name);
    EXPECT_EQ(kept.Size(), movie.size());
    EXPECT_EQ(first_luma(MpegDecoder_CreateWithBuffer(new MpegBuffer(movie.data(), movie.size()), true)),
              by_name);
    EXPECT_EQ(MpegDecoder_CreateWithBuffer(nullptr, true), nullptr);
    for (const auto& [path, streams] : {std::pair{kSmall, 0}, {kIntro, 1}}) {
        MpegDecoder* decoder = MpegDecoder_CreateWithFilename(path);
        EXPECT_EQ(MpegDecoder_GetNumAudioStreams(decoder), streams) << path;
        MpegDecoder_Destroy(decoder);
    }
}

} // namespace

// A slice ends at the byte-aligned 00 00 01 of the next start code or the zero bytes before it, or when
// fewer than 5 bytes are left; zero bits short of an aligned code do not end it.
TEST(MpegBuffer, ASliceEndsAtTheNextByteAlignedStartCode)
{
    struct Case
    {
        std::vector<std::uint8_t> bytes;
        int skip_bits;
        bool more_macroblocks;
    };
    const Case cases[] = {
        {{0xA0, 0x00, 0x00, 0x01, 0x01, 0xFF}, 3, false}, // padding to the byte, then a start code
        {{0x00, 0x00, 0x01, 0x01, 0xFF}, 0, false},
        {{0xA0, 0x00, 0x00, 0x00, 0x01, 0x01}, 3, false}, // a zero byte before the code
        {{0x80, 0x00, 0x00, 0x80, 0x55, 0x55}, 0, true},  // zeros, but no aligned code
        {{0x00, 0x00, 0x02, 0x01, 0x55, 0x55}, 0, true},
        {{0x80, 0x00, 0x01, 0x01, 0x55, 0x55}, 1, true},  // the code is not byte-aligned
        {{0xFF, 0xFF, 0xFF, 0xFF}, 0, false},             // fewer than 5 bytes left
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 9, false},
    };
    for (const Case& c : cases) {
        MpegBuffer buffer(c.bytes.data(), c.bytes.size());
        buffer.Skip(c.skip_bits);
        EXPECT_EQ(buffer.NoStartCode(), c.more_macroblocks)
            << c.bytes.size() << " bytes from bit " << c.skip_bits;
        EXPECT_EQ(buffer.Available(), c.bytes.size() * 8 - c.skip_bits); // only looks
    }
}

// Told that the stream holds no B pictures, the decoder hands out each picture as soon as it is decoded,
// in coded order: on the small movie (I, P, B, B, P...) the second picture out is the P picture shown
// fourth in display order, the B picture after it shows that P picture again, and no picture is held
// back for the end.
TEST(MpegDecoder, AssumingNoBPicturesEveryPictureLeavesAsItIsDecoded)
{
    auto all_luma = [](bool assume_no_b) {
        MpegDecoder* decoder = MpegDecoder_CreateWithFilename(kSmall);
        std::vector<std::vector<std::uint8_t>> luma;
        if (!decoder) {
            return luma;
        }
        decoder->video->SetAssumeNoBPictures(assume_no_b);
        while (const MpegFrame* frame = MpegDecoder_DecodeVideo(decoder)) {
            luma.emplace_back(frame->y.data, frame->y.data + frame->y.width * frame->y.height);
        }
        MpegDecoder_Destroy(decoder);
        return luma;
    };
    const std::vector<std::vector<std::uint8_t>> display = all_luma(false);
    const std::vector<std::vector<std::uint8_t>> coded = all_luma(true);
    ASSERT_EQ(display.size(), 30u);
    ASSERT_EQ(coded.size(), display.size());
    EXPECT_EQ(coded[0], display[0]);
    EXPECT_EQ(coded[1], display[3]);
    EXPECT_NE(coded[1], display[1]);
    EXPECT_EQ(coded[2], coded[1]);
    EXPECT_EQ(coded[3], coded[1]);
}

// The small movie's pictures straight from its video packets, once as they are and once with zero bytes
// before every slice's start code, as a stream may stuff them: the same pictures.
TEST(MpegVideo, ZeroBytesBeforeASlicesStartCodeChangeNoPicture)
{
    const std::vector<std::uint8_t> movie = ReadFileBytes(kSmall);
    MpegBuffer system(movie.data(), movie.size());
    MpegDemuxer demuxer(system);
    std::vector<std::uint8_t> plain;
    MpegPacket packet;
    while (demuxer.Decode(packet)) {
        if (packet.type == kPacketVideo1) {
            plain.insert(plain.end(), packet.data, packet.data + packet.length);
        }
    }
    std::vector<std::uint8_t> stuffed;
    int slices = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (i + 3 < plain.size() && plain[i] == 0 && plain[i + 1] == 0 && plain[i + 2] == 1 &&
            plain[i + 3] >= 0x01 && plain[i + 3] <= 0xAF) {
            stuffed.insert(stuffed.end(), {0, 0});
            slices += 1;
        }
        stuffed.push_back(plain[i]);
    }
    ASSERT_GT(slices, 30);
    auto pictures = [](const std::vector<std::uint8_t>& bytes) {
        MpegBuffer buffer(bytes.data(), bytes.size());
        MpegVideoDecoder video(buffer);
        std::vector<std::vector<std::uint8_t>> luma;
        while (const MpegFrame* frame = video.Decode()) {
            luma.emplace_back(frame->y.data, frame->y.data + frame->y.width * frame->y.height);
        }
        return luma;
    };
    const std::vector<std::vector<std::uint8_t>> expected = pictures(plain);
    ASSERT_EQ(expected.size(), 30u);
    EXPECT_TRUE(pictures(stuffed) == expected);
}
