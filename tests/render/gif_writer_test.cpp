// The GIF writer and the replay editor's export: the file layout, the LZW code stream (read back by a
// decoder of the test's own), the colour tables, and a clip of render textures exported and read back
// by Debian's python3-pil.
#include "gif_test_reader.h"
#include "render/capture/gif_export.h"
#include "render/capture/gif_writer.h"
#include "support/real_tools.h"
#include "zoru/gfx_test_support.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>

namespace {

std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::uint8_t> SolidPixels(int count, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < count; ++i) {
        pixels.insert(pixels.end(), {r, g, b, 255});
    }
    return pixels;
}

TEST(GifLzw, OnePixelIsClearPixelEndAndFlush)
{
    const std::uint8_t pixel = 5;
    std::vector<gif_test::Code> codes;
    const std::vector<std::uint8_t> decoded = gif_test::DecodeLzw(render::GifLzwEncode(&pixel, 1), &codes);
    EXPECT_EQ(decoded, std::vector<std::uint8_t>{5});
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes[0].value, 256);
    EXPECT_EQ(codes[1].value, 5);
    EXPECT_EQ(codes[2].value, 257);
}

// Noise fills the table past 4096 codes: a clear code follows and coding restarts at 9 bits. Lengths
// around the first widening (codes 511 and 512) end the stream on either side of it.
TEST(GifLzw, RoundTripsAndRestartsWithNineBitCodesAfterCode4096)
{
    std::mt19937 random(7);
    for (int count : {1, 2, 300, 254 + 2, 255 + 2, 766, 767, 768, 60000}) {
        std::vector<std::uint8_t> indices(count);
        for (std::uint8_t& index : indices) {
            index = static_cast<std::uint8_t>(count == 300 ? 0 : random() % 256);
        }
        std::vector<gif_test::Code> codes;
        const auto data = render::GifLzwEncode(indices.data(), count);
        EXPECT_EQ(gif_test::DecodeLzw(data, &codes), indices) << count << " indices";
        if (count != 60000) {
            continue;
        }
        int restarts = 0;
        for (std::size_t i = 1; i + 1 < codes.size(); ++i) {
            if (codes[i].value == 256) {
                restarts += 1;
                EXPECT_EQ(codes[i].width, 12);
                EXPECT_EQ(codes[i + 1].width, 9);
            }
        }
        EXPECT_GT(restarts, 0);
    }
}

class GifFileTest : public gfx_test::GfxTest
{
};

TEST_F(GifFileTest, HeaderTablesAndLoopFollowTheColourCountAndRepeat)
{
    struct Case
    {
        int colours;
        int repeat;
        int packed;
        int entries;
        bool loops;
    };
    for (const Case& c :
         {Case{1, -1, 0xF1, 4, false}, Case{256, 0, 0xF7, 256, true}, Case{16, 3, 0xF4, 32, true}}) {
        render::GifWriterState gif;
        ASSERT_TRUE(render::GifBegin(gif, "table.gif", 4, 2, c.repeat, c.colours));
        const std::vector<std::uint8_t> pixels = SolidPixels(8, 200, 10, 10);
        render::GifWriteFrame(gif, pixels.data(), 3, true);
        render::GifWriteFrame(gif, pixels.data(), 3, true);
        ASSERT_TRUE(render::GifEnd(gif));
        const gif_test::File file = gif_test::Read(ReadBytes("table.gif"));
        EXPECT_EQ(file.packed, c.packed) << c.colours;
        EXPECT_EQ(file.global_entries, c.entries) << c.colours;
        EXPECT_EQ(file.loops, c.loops) << c.colours;
        if (c.loops) {
            EXPECT_EQ(file.repeat, c.repeat);
        }
        ASSERT_EQ(file.frames.size(), 2u);
        EXPECT_FALSE(file.frames[0].local_table);
        EXPECT_TRUE(file.frames[1].local_table);
        EXPECT_EQ(file.frames[1].delay, 3);
        EXPECT_EQ(file.frames[1].indices.size(), 8u);
        EXPECT_TRUE(file.trailer);
    }
}

// Sides and delays are 16-bit fields: a side of 32768 or more is written as it is, one past 65535 is
// refused with a message, and a delay past 65535 is held at it instead of wrapping round.
TEST_F(GifFileTest, SidesAndDelaysStayWithinTheirSixteenBits)
{
    render::GifWriterState gif;
    ASSERT_TRUE(render::GifBegin(gif, "wide.gif", 40000, 1, -1, 16));
    const std::vector<std::uint8_t> pixels = SolidPixels(40000, 10, 200, 10);
    render::GifWriteFrame(gif, pixels.data(), 70000, false);
    render::GifWriteFrame(gif, pixels.data(), -5, false);
    ASSERT_TRUE(render::GifEnd(gif));
    const gif_test::File file = gif_test::Read(ReadBytes("wide.gif"));
    EXPECT_EQ(file.width, 40000);
    ASSERT_EQ(file.frames.size(), 2u);
    EXPECT_EQ(file.frames[0].delay, 65535);
    EXPECT_EQ(file.frames[0].indices.size(), 40000u);
    EXPECT_EQ(file.frames[1].delay, 0);

    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(render::GifBegin(gif, "huge.gif", 65536, 4, -1, 16));
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("is more than a GIF holds"), std::string::npos);
    EXPECT_FALSE(std::ifstream("huge.gif").good());
}

// Loop counts of the whole 16-bit range (above 32767 too) read back in Debian's python3-pil; a larger one
// is written as the largest.
TEST_F(GifFileTest, LoopCountsOfTheWholeRangeReadBack)
{
    REAL_TOOL_OR_SKIP("/usr/bin/python3");
    for (const auto& [repeat, read] : {std::pair{0, 0},
                                       {1, 1},
                                       {32767, 32767},
                                       {32768, 32768},
                                       {40000, 40000},
                                       {65535, 65535},
                                       {70000, 65535}}) {
        render::GifWriterState gif;
        ASSERT_TRUE(render::GifBegin(gif, "loops.gif", 4, 2, repeat, 4));
        const std::vector<std::uint8_t> pixels = SolidPixels(8, 200, 10, 10);
        render::GifWriteFrame(gif, pixels.data(), 3, false);
        render::GifWriteFrame(gif, pixels.data(), 3, false);
        ASSERT_TRUE(render::GifEnd(gif));
        EXPECT_EQ(real_tools::Output("/usr/bin/python3 -c \"from PIL import Image; "
                                     "print(Image.open('loops.gif').info.get('loop'))\""),
                  std::to_string(read) + "\n")
            << repeat;
    }
}

// Debian's giflib reads an animation of noisy frames (codes past 4096, tables of their own and not)
// whole: every frame with its delay, the file ended normally, and the last screen it draws is the last
// frame's indices through its own table, as the test's own decoder reads them.
TEST_F(GifFileTest, GiflibReadsEveryFrameAndDrawsTheLastAsOurDecoderDoes)
{
    REAL_TOOL_OR_SKIP("giftext");
    REAL_TOOL_OR_SKIP("gif2rgb");
    constexpr int kWidth = 300;
    constexpr int kHeight = 200;
    std::mt19937 random(11);
    render::GifWriterState gif;
    ASSERT_TRUE(render::GifBegin(gif, "noise.gif", kWidth, kHeight, 0, 255));
    const int delays[] = {2, 5, 7};
    for (int frame = 0; frame < 3; ++frame) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth * kHeight * 4));
        for (std::uint8_t& byte : pixels) {
            byte = static_cast<std::uint8_t>(random() % 256);
        }
        render::GifWriteFrame(gif, pixels.data(), delays[frame], frame == 2);
    }
    ASSERT_TRUE(render::GifEnd(gif));

    const std::string text = real_tools::Output("giftext noise.gif");
    EXPECT_NE(text.find("GIF file terminated normally."), std::string::npos) << text;
    EXPECT_EQ(text.find("Image #4"), std::string::npos);
    std::size_t at = 0;
    for (int frame = 0; frame < 3; ++frame) {
        at = text.find("DelayTime: " + std::to_string(delays[frame]) + "\n", at);
        ASSERT_NE(at, std::string::npos) << "frame " << frame << "\n" << text;
        at = text.find("Image #" + std::to_string(frame + 1) + ":", at);
        ASSERT_NE(at, std::string::npos) << "frame " << frame;
    }

    const gif_test::File ours = gif_test::Read(ReadBytes("noise.gif"));
    ASSERT_EQ(ours.frames.size(), 3u);
    const gif_test::Frame& last = ours.frames.back();
    ASSERT_TRUE(last.local_table);
    ASSERT_EQ(last.indices.size(), static_cast<std::size_t>(kWidth * kHeight));
    std::string expected;
    for (const std::uint8_t index : last.indices) {
        expected.append(reinterpret_cast<const char*>(last.table.data()) + index * 3, 3);
    }
    ASSERT_EQ(real_tools::Run("gif2rgb -1 -o giflib.rgb noise.gif"), 0);
    const std::vector<std::uint8_t> drawn = ReadBytes("giflib.rgb");
    EXPECT_TRUE(std::string(drawn.begin(), drawn.end()) == expected) << drawn.size() << " bytes drawn";
}

// Frames added against the palette held are mapped to it unquantised and uncounted, carry it as their
// local table only with both flags set, and Debian's giflib reads the file whole and draws the last frame
// through that table.
TEST_F(GifFileTest, FramesWithThePaletteHeldAreMappedToItAndCarryItOnlyWithBothFlags)
{
    REAL_TOOL_OR_SKIP("giftext");
    REAL_TOOL_OR_SKIP("gif2rgb");
    constexpr int kWidth = 6;
    constexpr int kHeight = 4;
    constexpr int kColours = 16;
    std::vector<std::uint8_t> first;
    std::vector<std::uint8_t> later;
    for (int p = 0; p < kWidth * kHeight; ++p) {
        first.insert(first.end(),
                     {static_cast<std::uint8_t>(p * 10), 40, static_cast<std::uint8_t>(250 - p * 10), 255});
        later.insert(later.end(), {200, static_cast<std::uint8_t>(p * 7), 30, 255});
    }
    render::GifWriterState gif;
    ASSERT_TRUE(render::GifBegin(gif, "held.gif", kWidth, kHeight, -1, kColours));
    render::GifWriteFrame(gif, first.data(), 4, false);
    const std::vector<std::uint8_t> held(gif.palette, gif.palette + sizeof(gif.palette));
    render::GifWriteFrameWithPalette(gif, later.data(), 5, true, false);
    render::GifWriteFrameWithPalette(gif, later.data(), 6, false, true);
    render::GifWriteFrameWithPalette(gif, later.data(), 7, true, true);
    EXPECT_EQ(gif.frame_count, 1);
    EXPECT_TRUE(std::equal(held.begin(), held.end(), gif.palette)) << "nothing is quantised";
    ASSERT_TRUE(render::GifEnd(gif));

    const gif_test::File ours = gif_test::Read(ReadBytes("held.gif"));
    ASSERT_EQ(ours.frames.size(), 4u);
    EXPECT_FALSE(ours.loops);
    EXPECT_EQ(ours.global_entries, 32);
    const std::vector<std::uint8_t> mapped =
        render::GifMapPixels(later.data(), kWidth, kHeight, held.data(), kColours);
    for (std::size_t f = 1; f < 4; ++f) {
        EXPECT_EQ(ours.frames[f].local_table, f == 3) << f;
        EXPECT_EQ(ours.frames[f].indices, mapped) << f;
    }
    const std::vector<std::uint8_t>& table = ours.frames[3].table;
    ASSERT_EQ(table.size(), 32u * 3);
    EXPECT_TRUE(std::equal(table.begin(), table.begin() + kColours * 3, held.begin()));
    EXPECT_TRUE(
        std::all_of(table.begin() + kColours * 3, table.end(), [](std::uint8_t b) { return b == 0; }));

    const std::string text = real_tools::Output("giftext held.gif");
    EXPECT_NE(text.find("GIF file terminated normally."), std::string::npos) << text;
    EXPECT_NE(text.find("Image #4"), std::string::npos) << text;
    EXPECT_NE(text.find("DelayTime: 7\n"), std::string::npos) << text;
    std::string expected;
    for (const std::uint8_t index : mapped) {
        expected.append(reinterpret_cast<const char*>(held.data()) + index * 3, 3);
    }
    ASSERT_EQ(real_tools::Run("gif2rgb -1 -o held.rgb held.gif"), 0);
    const std::vector<std::uint8_t> drawn = ReadBytes("held.rgb");
    EXPECT_TRUE(std::string(drawn.begin(), drawn.end()) == expected) << drawn.size() << " bytes drawn";
}

// Every frame goes through the map alone, even one of fewer colours than the palette or a small one.
// A bright flat frame takes the nearer of two neurons at once (alpha 1 moves it all the way); the far
// neuron stays black while its bias is too small to win. A dark pixel sampled last, at a learning rate
// decayed 63 times, pulls it only part of the way.
TEST(GifQuantize, SmallAndFewColouredFramesAreTheMapsPaletteAlone)
{
    std::vector<std::uint8_t> flat = SolidPixels(64, 200, 100, 50);
    std::uint8_t palette[6] = {};
    render::GifQuantize(flat.data(), static_cast<int>(flat.size()), 1, palette, 2);
    EXPECT_EQ(std::vector<int>(palette, palette + 6), (std::vector<int>{0, 0, 0, 200, 100, 50}));

    flat.resize(63 * 4);
    const std::vector<std::uint8_t> dark = SolidPixels(1, 10, 10, 10);
    flat.insert(flat.end(), dark.begin(), dark.end());
    render::GifQuantize(flat.data(), static_cast<int>(flat.size()), 1, palette, 2);
    EXPECT_EQ(std::vector<int>(palette + 3, palette + 6), (std::vector<int>{200, 100, 50}));
    for (int k = 0; k < 3; ++k) {
        EXPECT_LT(palette[k], 5) << k;
    }
}

// Two flat colours come back exactly: the quantiser places neurons on both and no error is spread.
TEST(GifQuantize, FlatColoursMapToExactEntries)
{
    std::vector<std::uint8_t> pixels = SolidPixels(32, 250, 20, 30);
    const std::vector<std::uint8_t> blue = SolidPixels(32, 10, 40, 240);
    pixels.insert(pixels.end(), blue.begin(), blue.end());
    std::uint8_t palette[768] = {};
    render::GifQuantize(pixels.data(), static_cast<int>(pixels.size()), 1, palette, 255);
    const std::vector<std::uint8_t> indices = render::GifMapPixels(pixels.data(), 8, 8, palette, 255);
    for (int p : {0, 31, 32, 63}) {
        const std::uint8_t* entry = palette + indices[p] * 3;
        const std::uint8_t* pixel = pixels.data() + p * 4;
        EXPECT_NEAR(entry[0], pixel[0], 2) << p;
        EXPECT_NEAR(entry[1], pixel[1], 2) << p;
        EXPECT_NEAR(entry[2], pixel[2], 2) << p;
    }
    EXPECT_NE(indices[0], indices[63]);
}

TEST(GifExportCut, BoxIsScaledDownRoundingAndBlackOutsideTheFrame)
{
    const int width = 700;
    const int height = 4;
    std::vector<std::uint8_t> frame = SolidPixels(width * height, 0, 0, 0);
    for (int x = 0; x < width; ++x) {
        frame[(static_cast<std::size_t>(height - 1) * width + x) * 4] = 255; // the top row, stored last
    }
    const std::vector<std::uint8_t> half =
        render::CutGifFrame(frame.data(), width, height, {0, 0, 641, 4}, 2);
    EXPECT_EQ(half.size(), 320u * 2 * 4);
    EXPECT_EQ(half[0], 255); // upright: the top row first
    const std::vector<std::uint8_t> past =
        render::CutGifFrame(frame.data(), width, height, {690, 0, 710, 2}, 1);
    ASSERT_EQ(past.size(), 20u * 2 * 4);
    EXPECT_EQ(past[0], 255);
    EXPECT_EQ(past[15 * 4], 0); // x 705 lies outside the frame
    EXPECT_EQ(past[15 * 4 + 3], 255);
}

class GifExportTest : public gfx_test::GfxTest
{
protected:
    void TearDown() override
    {
        for (zoru::IRenderTexture* texture : clip) {
            graphics->DestroyRenderTexture(texture);
        }
        gfx_test::GfxTest::TearDown();
    }
    void MakeClip(int frames, int width, int height)
    {
        for (int i = 0; i < frames; ++i) {
            zoru::IRenderTexture* texture =
                graphics->CreateRenderTexture(width, height, zoru::TEXTURE_FILTERING_MODE::NEAREST);
            graphics->BeginRenderingToTexture(texture, true, false, 0.2f * i, 0.5f, 1.0f - 0.3f * i, 1.0f);
            graphics->EndRenderingToTexture(texture);
            clip.push_back(texture);
        }
    }
    render::GifProgress ExportAll(const std::string& path)
    {
        render::GifProgress progress;
        render::GifExportJob* job = nullptr;
        for (std::size_t step = 0; step <= clip.size(); ++step) {
            job = render::SaveGif(job, graphics, path, clip, 3, 1, {}, &progress);
            if (!job) {
                break;
            }
        }
        EXPECT_EQ(job, nullptr);
        return progress;
    }
    std::vector<zoru::IRenderTexture*> clip;
};

TEST_F(GifExportTest, ThreeFrameClipReadsBackInPilAsALoopingAnimation)
{
    MakeClip(3, 40, 24);
    const render::GifProgress progress = ExportAll("clip.gif");
    EXPECT_TRUE(progress.finished);
    EXPECT_TRUE(progress.succeeded);
    EXPECT_EQ(progress.frames_done, 3);
    FILE* pipe = popen("/usr/bin/python3 -c \"from PIL import Image; i = Image.open('clip.gif'); "
                       "print(i.n_frames, i.size[0], i.size[1], i.info.get('loop'))\" 2>&1",
                       "r");
    ASSERT_NE(pipe, nullptr);
    char line[256] = {};
    const bool read = fgets(line, sizeof(line), pipe) != nullptr;
    pclose(pipe);
    ASSERT_TRUE(read);
    EXPECT_EQ(std::string(line), "3 40 24 0\n");
}

TEST_F(GifExportTest, CancelDeletesThePartialFileAndAnUnopenableFileReportsFailure)
{
    MakeClip(3, 16, 8);
    render::GifExportJob* job = render::SaveGif(nullptr, graphics, "part.gif", clip, 3, 1, {}, nullptr);
    ASSERT_NE(job, nullptr);
    render::CancelGif(job);
    EXPECT_FALSE(std::filesystem::exists("part.gif"));

    std::ofstream("blocker") << "a file where a folder should be";
    const render::GifProgress progress = ExportAll("blocker/clip.gif");
    EXPECT_TRUE(progress.finished);
    EXPECT_FALSE(progress.succeeded);
    EXPECT_EQ(progress.frames_done, 3);
}

} // namespace
