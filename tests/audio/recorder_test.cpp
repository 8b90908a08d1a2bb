#include "audio/recorder_dsp.h"
#include "audio/wav_file.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace {

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t Le32(const std::vector<uint8_t>& bytes, std::size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (uint32_t(bytes[at + 3]) << 24);
}

int16_t Sample(const std::vector<uint8_t>& bytes, std::size_t index)
{
    return static_cast<int16_t>(bytes[44 + 2 * index] | (bytes[45 + 2 * index] << 8));
}

class RecorderTest : public ::testing::Test
{
protected:
    std::filesystem::path mPath =
        std::filesystem::temp_directory_path() / ("tolvek_recorder_" + std::to_string(::getpid()) + ".wav");
    void TearDown() override { std::filesystem::remove(mPath); }
};

TEST_F(RecorderTest, FortyEightThousandFramesMakeAComplete96044ByteFile)
{
    auto recorder = CreateRecorderDsp(mPath.string(), 256);
    ASSERT_NE(recorder, nullptr);
    // Stereo blocks of 4000 frames (more than one piece each): left 1.0, -1.0, 0.25, right 0.9.
    std::vector<float> in(4000 * 2);
    for (std::size_t i = 0; i < 4000; ++i) {
        in[2 * i] = i == 0 ? 1.0f : (i == 1 ? -1.0f : 0.25f);
        in[2 * i + 1] = 0.9f;
    }
    std::vector<float> out(in.size());
    for (int32_t block = 0; block < 12; ++block) {
        recorder->Read(in.data(), out.data(), 4000, 2, 2);
    }
    EXPECT_EQ(out, in) << "the mix passes through with both channels";
    recorder->Release();
    const std::vector<uint8_t> file = ReadBytes(mPath);
    ASSERT_EQ(file.size(), 96044u);
    EXPECT_EQ(std::memcmp(file.data(), "RIFF", 4), 0);
    EXPECT_EQ(Le32(file, 4), 96036u);
    EXPECT_EQ(Le32(file, 24), 48000u);
    EXPECT_EQ(Le32(file, 28), 96000u);
    EXPECT_EQ(Le32(file, 40), 96000u);
    EXPECT_EQ(Sample(file, 0), 16383);
    EXPECT_EQ(Sample(file, 1), -16383);
    EXPECT_EQ(Sample(file, 2), 4095);
    EXPECT_EQ(Sample(file, 4001), -16383) << "the second block, written after a split first one";
}

TEST(WavWriter, PadsAnOddDataSizeOutsideTheCountedSizesAndRefusesAdpcm)
{
    WavWriter writer;
    WavDataFormat format;
    format.bits_per_sample = 8;
    ASSERT_TRUE(writer.OpenMemory(format));
    const uint8_t bytes[3] = {1, 2, 3};
    EXPECT_EQ(writer.WriteSamples(bytes, 3), 3u);
    writer.Close();
    const std::vector<uint8_t> file = writer.Memory();
    ASSERT_EQ(file.size(), 48u);
    EXPECT_EQ(Le32(file, 4), 39u);
    EXPECT_EQ(Le32(file, 40), 3u);
    SoundData sound;
    ASSERT_TRUE(ParseWav(file.data(), file.size(), sound));
    EXPECT_EQ(sound.Frames(), 3);
    for (uint32_t tag : {2u, 17u, 0xFFFEu}) {
        format.format = tag;
        EXPECT_FALSE(writer.OpenMemory(format)) << tag;
    }
}

} // namespace
