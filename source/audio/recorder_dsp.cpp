/*
 * Copies float audio from input to output block by block while converting the first input channel
 * to 16-bit samples for a WAVE file. The factory that resolves the path ends in the one taking a
 * full path, which opens the writer before it hands the recorder out, so a recorder from either
 * factory has an open file. Read then feeds the writer until Release closes it.
 */
#include "audio/recorder_dsp.h"

#include "zoru/fileio/file_system.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

constexpr int32_t kWaveDataParameter = 0;
constexpr int32_t kVolumeParameter = 1;

} // namespace

const RecorderDspDescription& GetRecorderDspDescription()
{
    static const RecorderDspDescription description;
    return description;
}

std::unique_ptr<RecorderDsp> CreateRecorderDsp(const std::string& full_path, int32_t block_length)
{
    std::unique_ptr<RecorderDsp> dsp(new RecorderDsp());
    dsp->mBlockLength = std::max(block_length, 1);
    // Room for eight output channels per frame of the stated block length, allocated here so that
    // Read never resizes it.
    dsp->mBuffer.assign(static_cast<std::size_t>(dsp->mBlockLength) * 8, 0.0f);
    WavDataFormat format;
    format.channels = 1;
    format.sample_rate = 48000;
    format.bits_per_sample = 16;
    // This overload takes no sample count, so the writer patches the real sizes into the header
    // when it closes.
    if (!dsp->mWriter.OpenFile(full_path, format)) {
        AUDIO_CHECK(AudioResult::FileNotFound);
        return nullptr;
    }
    return dsp;
}

std::unique_ptr<RecorderDsp> CreateRecorderDsp(int32_t block_length)
{
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    const std::string path = files ? files->GetFullPath(kRecorderFile) : std::string();
    if (path.empty()) {
        AUDIO_CHECK(AudioResult::FileNotFound);
        return nullptr;
    }
    std::error_code error;
    // The error code keeps a failure from throwing. It is not looked at: a folder that is still
    // missing makes the open below fail instead.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return CreateRecorderDsp(path, block_length);
}

AudioResult RecorderDsp::GetDataParameter(int32_t index, const void** data, uint32_t* length) const
{
    if (index != kWaveDataParameter) {
        return AudioResult::InvalidParameter;
    }
    if (data) {
        *data = this;
    }
    // Two channels of 4-byte floats: a block length of 512 gives 4096 bytes.
    if (length) {
        *length = static_cast<uint32_t>(mBlockLength) * 2 * 4;
    }
    return AudioResult::Ok;
}

AudioResult RecorderDsp::GetFloatParameter(int32_t index, float* value, char* text, std::size_t text_size) const
{
    if (index != kVolumeParameter) {
        return AudioResult::InvalidParameter;
    }
    if (value) {
        *value = volume;
    }
    if (text && text_size > 0) {
        // The added half rounds to the nearest percent: 0.756 becomes 76.
        std::snprintf(text, text_size, "%d", static_cast<int>(volume * 100.0f + 0.5f));
    }
    return AudioResult::Ok;
}

AudioResult RecorderDsp::SetFloatParameter(int32_t index, float value)
{
    if (index != kVolumeParameter) {
        return AudioResult::InvalidParameter;
    }
    volume = value;
    return AudioResult::Ok;
}

RecorderDsp::~RecorderDsp()
{
    Release();
}

void RecorderDsp::Read(const float* in, float* out, int32_t frames, int32_t in_channels, int32_t out_channels)
{
    if (frames <= 0 || in_channels <= 0 || out_channels <= 0) {
        return;
    }
    int16_t samples[kChunkFrames];
    for (int32_t start = 0; start < frames; start += kChunkFrames) {
        const int32_t count = std::min(kChunkFrames, frames - start);
        for (int32_t i = start; i < start + count; ++i) {
            // Taken before the output is written, so that an in-place call still records the
            // input.
            const float first = in[static_cast<std::size_t>(i) * in_channels];
            for (int32_t c = 0; c < out_channels; ++c) {
                out[static_cast<std::size_t>(i) * out_channels + c] =
                    c < in_channels ? in[static_cast<std::size_t>(i) * in_channels + c] : 0.0f;
            }
            const std::size_t at = static_cast<std::size_t>(i) * out_channels;
            // Samples sit at the frame's place in the interleaved output: with two output
            // channels, frame 3 goes to index 6. Frames past the end are not kept here but still
            // reach the file.
            if (at < mBuffer.size()) {
                mBuffer[at] = first;
            }
            // An input of 2.0 gives 32767 and -2.0 gives -32767; the cast drops the fraction, so
            // 1.0 gives 16383.
            samples[i - start] = static_cast<int16_t>(std::clamp(first, -2.0f, 2.0f) * 32767.0f * 0.5f);
        }
        mWriter.WriteSamples(samples, static_cast<uint64_t>(count));
    }
    mChannels = in_channels;
}

void RecorderDsp::Release()
{
    // Closing a writer that is not open does nothing, so the destructor may follow an explicit
    // call.
    mWriter.Close();
}
