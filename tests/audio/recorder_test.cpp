/*
 * Checks the recorder and the WAV writer and reader, both byte by byte and against ffmpeg and sox.
 * Audio blocks go through a recorder, or samples through a WavWriter, and the finished file is
 * read back with the small helpers below or handed to a tool. In the other direction, files made
 * by the tools or found in the data folder go through ParseWav and are compared with what ffmpeg
 * decodes. Files are read after Release or Close, when writing is over. Checks that need an
 * external tool are skipped where it is absent.
 */
#include "audio/recorder_dsp.h"
#include "audio/wav_file.h"
#include "support/real_tools.h"
#include "support/scratch_working_folder.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace {

// A file that cannot be opened gives an empty vector and no error, so callers check the size or
// the parse result before they use the bytes.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads four bytes, lowest first, without a bounds check, so the file size is asserted beforehand.
// The top byte is widened to unsigned first, because as an int a value of 128 or more would be
// shifted into the sign bit.
uint32_t Le32(const std::vector<uint8_t>& bytes, std::size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (uint32_t(bytes[at + 3]) << 24);
}

// Index 0 is the first 16-bit sample after the 44-byte header. The cast restores the sign: -16383
// is stored as 0xC001, which reads as 49153 before it.
int16_t Sample(const std::vector<uint8_t>& bytes, std::size_t index)
{
    return static_cast<int16_t>(bytes[44 + 2 * index] | (bytes[45 + 2 * index] << 8));
}

class RecorderTest : public ::testing::Test
{
protected:
    // The process id in the name keeps test programs that run at the same time from writing to the
    // same file.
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
    // 12 blocks of 4000 frames are 48000 frames. In mono at 2 bytes each they take 96000 bytes,
    // and with the 44-byte header 96044.
    for (int32_t block = 0; block < 12; ++block) {
        recorder->Read(in.data(), out.data(), 4000, 2, 2);
    }
    EXPECT_EQ(out, in) << "the mix passes through with both channels";
    recorder->Release();
    const std::vector<uint8_t> file = ReadBytes(mPath);
    ASSERT_EQ(file.size(), 96044u);
    EXPECT_EQ(std::memcmp(file.data(), "RIFF", 4), 0);
    // The RIFF size leaves out the first 8 bytes of the file: 96044 - 8 = 96036.
    EXPECT_EQ(Le32(file, 4), 96036u);
    // Offset 24 holds the sample rate, 28 the bytes a second (48000 * 2) and 40 the size of the
    // data.
    EXPECT_EQ(Le32(file, 24), 48000u);
    EXPECT_EQ(Le32(file, 28), 96000u);
    EXPECT_EQ(Le32(file, 40), 96000u);
    // The expected values are half of full scale, cut towards zero: 0.25 comes to about 4095.9 and
    // is stored as 4095, where rounding would give 4096. The right channel's 0.9 goes into none of
    // them.
    EXPECT_EQ(Sample(file, 0), 16383);
    EXPECT_EQ(Sample(file, 1), -16383);
    EXPECT_EQ(Sample(file, 2), 4095);
    // Sample 4000 is the first of the second block, so 4001 is its -1.0. A piece lost or doubled
    // in the first block would shift it.
    EXPECT_EQ(Sample(file, 4001), -16383) << "the second block, written after a split first one";
}

// Attached from outside, the recorder names itself and its one data parameter, and answers its two
// parameters by index: the wave data at 0 and the volume at 1, which the read also gives as a percentage.
TEST_F(RecorderTest, ParametersAnswerByIndexAndRefuseTheOthers)
{
    const RecorderDspDescription& description = GetRecorderDspDescription();
    EXPECT_STREQ(description.name, "My first DSP unit");
    EXPECT_EQ(description.version, 0x00010000u);
    EXPECT_EQ(description.parameter_count, 1);
    EXPECT_STREQ(description.data_parameter_name, "wave data");
    EXPECT_STREQ(description.data_parameter_label, "");

    auto recorder = CreateRecorderDsp(mPath.string(), 256);
    ASSERT_NE(recorder, nullptr);
    const void* data = nullptr;
    uint32_t length = 0;
    EXPECT_EQ(recorder->GetDataParameter(0, &data, &length), AudioResult::Ok);
    // The pointer is the recorder itself, so the caller does not own what it gets. The length is
    // 256 * 2 * 4 = 2048 bytes.
    EXPECT_EQ(data, recorder.get());
    EXPECT_EQ(length, 256u * 2 * 4);
    // Index 1 is the volume, which is a float and is refused as data, just as index 0 is refused
    // as a float below.
    EXPECT_EQ(recorder->GetDataParameter(1, &data, &length), AudioResult::InvalidParameter);

    EXPECT_EQ(recorder->SetFloatParameter(1, 0.574f), AudioResult::Ok);
    float volume = 0.0f;
    // Filled beforehand, so that the check below can tell whether the text was written.
    char text[16] = "x";
    EXPECT_EQ(recorder->GetFloatParameter(1, &volume, text, sizeof(text)), AudioResult::Ok);
    EXPECT_FLOAT_EQ(volume, 0.574f);
    // 0.574 is 57.4 percent, and the text has no decimals.
    EXPECT_STREQ(text, "57");
    // The text is optional: a null buffer of length 0 still gives the value.
    EXPECT_EQ(recorder->GetFloatParameter(1, &volume, nullptr, 0), AudioResult::Ok);
    for (int32_t index : {0, 2, -1}) {
        EXPECT_EQ(recorder->SetFloatParameter(index, 0.1f), AudioResult::InvalidParameter) << index;
        EXPECT_EQ(recorder->GetFloatParameter(index, &volume, text, sizeof(text)), AudioResult::InvalidParameter)
            << index;
    }
    // The refused calls tried to set 0.1, and none of them reached the volume.
    EXPECT_FLOAT_EQ(recorder->volume, 0.574f);
}

// Made without a path, the recorder writes to the recordings root's screenshots folder, which it makes;
// sox reads the file as one second of 16-bit mono at 48000 Hz.
TEST(RecorderFile, TheRecorderWritesUnderTheRecordingsRoot)
{
    // Made first, because the recorder's path is resolved through this folder's files.
    ScratchWorkingFolder folder("recorder_root");
    const std::string path = folder.Files().GetFullPath(kRecorderFile);
    ASSERT_FALSE(path.empty());
    // The folder must not exist yet, or the test would not show that the recorder makes it.
    ASSERT_FALSE(std::filesystem::exists(std::filesystem::path(path).parent_path()));
    auto recorder = CreateRecorderDsp(256);
    ASSERT_NE(recorder, nullptr);
    std::vector<float> block(256, 0.5f);
    std::vector<float> out(block.size());
    // 48000 / 256 gives 187 whole blocks, or 47872 frames; the call after the loop adds the
    // remaining 128.
    for (int32_t i = 0; i < 48000 / 256; ++i) {
        recorder->Read(block.data(), out.data(), 256, 1, 1);
    }
    recorder->Read(block.data(), out.data(), 48000 % 256, 1, 1);
    recorder->Release();
    // Checked before the tool is asked for, so the size is tested even where soxi is not
    // installed.
    ASSERT_EQ(ReadBytes(path).size(), 96044u);
    REAL_TOOL_OR_SKIP("soxi");
    EXPECT_EQ(real_tools::Output("soxi -r '" + path + "'"), "48000\n");
    EXPECT_EQ(real_tools::Output("soxi -c '" + path + "'"), "1\n");
    EXPECT_EQ(real_tools::Output("soxi -b '" + path + "'"), "16\n");
    EXPECT_EQ(real_tools::Output("soxi -s '" + path + "'"), "48000\n");
}

// Opened with a known length, the writer states the sizes at once and never patches them: the header
// stays as stated when fewer samples come.
TEST(WavWriter, ASequentialFileStatesItsSizesAtOnce)
{
    ScratchWorkingFolder folder("wav_writer_sequential");
    WavDataFormat format;
    format.channels = 2;
    format.sample_rate = 22050;
    WavWriter writer;
    // The length counts the samples of both channels: 2 * 500 samples of 2 bytes are 2000 bytes,
    // which the header states from the start.
    ASSERT_TRUE(writer.OpenFile("stated.wav", format, 2 * 500));
    std::vector<int16_t> samples(2 * 500, 1234);
    EXPECT_EQ(writer.WriteSamples(samples.data(), 2 * 300), 2u * 300);
    writer.Close();
    const std::vector<uint8_t> file = ReadBytes("stated.wav");
    // 600 samples arrive, so the file has 44 + 1200 bytes, while the header goes on stating 2036
    // and 2000.
    ASSERT_EQ(file.size(), 44u + 2 * 300 * 2);
    EXPECT_EQ(Le32(file, 4), 36u + 2 * 500 * 2);
    EXPECT_EQ(Le32(file, 40), 2u * 500 * 2);

    // The same writer opens a new file after Close. This time all the stated samples are written,
    // so header and content agree and sox can read the file.
    ASSERT_TRUE(writer.OpenFile("whole.wav", format, 2 * 500));
    EXPECT_EQ(writer.WriteSamples(samples.data(), samples.size()), samples.size());
    writer.Close();
    REAL_TOOL_OR_SKIP("sox");
    const std::string raw(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(int16_t));
    EXPECT_TRUE(real_tools::Output("sox whole.wav -t s16 -") == raw);
    // soxi counts samples per channel, hence 500 and not 1000.
    EXPECT_EQ(real_tools::Output("soxi -s whole.wav"), "500\n");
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
    // 44 bytes of header, 3 of data and 1 of padding. The sizes below leave the padding out: 36 +
    // 3 = 39, and 3.
    ASSERT_EQ(file.size(), 48u);
    EXPECT_EQ(Le32(file, 4), 39u);
    EXPECT_EQ(Le32(file, 40), 3u);
    SoundData sound;
    ASSERT_TRUE(ParseWav(file.data(), file.size(), sound));
    // With the padding byte taken for a sample this would be 4.
    EXPECT_EQ(sound.Frames(), 3);
    // The extensible tag 0xFFFE is refused along with the two ADPCM ones, although the reader
    // accepts extensible files.
    for (uint32_t tag : {2u, 17u, 0xFFFEu}) {
        format.format = tag;
        EXPECT_FALSE(writer.OpenMemory(format)) << tag;
    }
}

// The bytes are copied instead of cast, as a string's buffer need not be aligned for floats. Bytes
// at the end that do not fill a whole float are dropped.
std::vector<float> FloatsOf(const std::string& bytes)
{
    std::vector<float> values(bytes.size() / sizeof(float));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
    return values;
}

// Files ffmpeg and sox write (ffmpeg's float ones in the extensible format) read to the samples ffmpeg
// decodes from them, exactly.
TEST(WavReader, FilesFfmpegAndSoxWriteReadAsFfmpegDecodesThem)
{
    REAL_TOOL_OR_SKIP("ffmpeg");
    REAL_TOOL_OR_SKIP("sox");
    ScratchWorkingFolder folder("wav_reader_tools");
    // The quote stays open here: each case adds its rate and duration and then closes it. The two
    // channels carry different tones, so swapped channels would be noticed.
    const std::string tone = "ffmpeg -y -f lavfi -i 'aevalsrc=0.8*sin(2*PI*440*t)|0.5*sin(2*PI*1250*t):s=";
    const struct
    {
        const char* file;
        std::string make;
        int channels;
        int rate;
    } cases[] = {
        {"f32_stereo.wav", tone + "22050:d=0.3' -c:a pcm_f32le f32_stereo.wav", 2, 22050},
        {"f32_mono.wav", tone + "48000:d=0.2' -ac 1 -c:a pcm_f32le f32_mono.wav", 1, 48000},
        {"s16_stereo.wav", tone + "44100:d=0.2' -c:a pcm_s16le s16_stereo.wav", 2, 44100},
        {"u8_mono.wav", tone + "8000:d=0.5' -ac 1 -c:a pcm_u8 u8_mono.wav", 1, 8000},
        {"sox_float.wav",
         "sox -n -r 32000 -c 2 -e floating-point -b 32 sox_float.wav synth 0.25 sine 300 sine 700 vol 0.7", 2,
         32000},
        {"sox_s16.wav", "sox -n -r 11025 -c 1 -e signed -b 16 sox_s16.wav synth 0.25 square 200 vol 0.5", 1,
         11025},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(real_tools::Run(c.make), 0);
        // The reference is decoded from the file itself and not computed from the tone, so the
        // rounding done when the file was written is the same on both sides.
        const std::vector<float> reference = FloatsOf(real_tools::Output(
            std::string("ffmpeg -loglevel error -i ") + c.file + " -f f32le -c:a pcm_f32le -"));
        ASSERT_FALSE(reference.empty());
        const std::vector<uint8_t> bytes = ReadBytes(c.file);
        SoundData sound;
        ASSERT_TRUE(ParseWav(bytes.data(), bytes.size(), sound));
        EXPECT_EQ(sound.channels, c.channels);
        EXPECT_EQ(sound.sample_rate, c.rate);
        // Compared without a tolerance, so the 8-bit and 16-bit samples must be scaled to floats
        // exactly as ffmpeg does it.
        EXPECT_TRUE(sound.samples == reference);
    }
}

// What our writer writes, ffmpeg and sox read as the same samples and format.
TEST(WavWriter, FfmpegAndSoxReadTheSamplesWeWrote)
{
    REAL_TOOL_OR_SKIP("ffmpeg");
    REAL_TOOL_OR_SKIP("sox");
    ScratchWorkingFolder folder("wav_writer_tools");
    WavDataFormat format;
    format.channels = 2;
    format.sample_rate = 44100;
    std::vector<int16_t> samples(2 * 1001);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The index is unsigned, so the subtraction wraps for results below zero, and the cast to
        // 16 bits gives the intended negative: index 0 becomes -32768 and index 1 becomes -24849.
        // As 7919 is odd, no value repeats within these 2002 samples.
        samples[i] = static_cast<int16_t>((i * 7919) % 65536 - 32768);
    }
    WavWriter writer;
    // No length is given this time, so the writer cannot state the sizes in advance and the file
    // is complete after Close.
    ASSERT_TRUE(writer.OpenFile("ours.wav", format));
    EXPECT_EQ(writer.WriteSamples(samples.data(), samples.size()), samples.size());
    writer.Close();
    // The samples' bytes are compared as they lie in memory, which equals the tools' output on a
    // little-endian machine.
    const std::string raw(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(int16_t));
    EXPECT_TRUE(real_tools::Output("ffmpeg -loglevel error -i ours.wav -f s16le -c:a pcm_s16le -") == raw);
    EXPECT_TRUE(real_tools::Output("sox ours.wav -t s16 -") == raw);
    EXPECT_EQ(real_tools::Output("sox --i -r ours.wav"), "44100\n");
    EXPECT_EQ(real_tools::Output("sox --i -c ours.wav"), "2\n");
}

} // namespace

namespace {

// Every sound file of the shipped data (the banks' WAVE files) reads to the samples ffmpeg decodes
// from it, at its rate and channel count.
TEST(WavReader, EveryShippedSoundReadsAsFfmpegDecodesIt)
{
    REAL_TOOL_OR_SKIP("ffmpeg");
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TOLVEK_DATA_DIR)) {
        // The comparison is case-sensitive, so a file ending in .WAV would be passed over.
        if (entry.path().extension() != ".wav") {
            continue;
        }
        const std::string path = entry.path().string();
        SCOPED_TRACE(path);
        const std::vector<uint8_t> bytes = ReadBytes(entry.path());
        SoundData sound;
        ASSERT_TRUE(ParseWav(bytes.data(), bytes.size(), sound));
        // The path stands in single quotes for the shell, so a file name must not contain one
        // itself.
        const std::vector<float> reference = FloatsOf(
            real_tools::Output("ffmpeg -loglevel error -i '" + path + "' -f f32le -c:a pcm_f32le -"));
        EXPECT_TRUE(sound.samples == reference)
            << sound.samples.size() << " samples, ffmpeg " << reference.size();
        // ffprobe prints the rate and the channel count of the first audio stream on one line,
        // such as 44100,2, without a section name in front.
        const std::string probe =
            real_tools::Output("ffprobe -loglevel error -select_streams a:0 -show_entries "
                               "stream=sample_rate,channels -of csv=p=0 '" +
                               path + "'");
        EXPECT_EQ(probe, std::to_string(sound.sample_rate) + "," + std::to_string(sound.channels) + "\n");
        ++files;
    }
    // Without this lower limit an empty or wrong data folder would pass, as the loop would have
    // compared nothing.
    EXPECT_GT(files, 50);
}

} // namespace
