#pragma once
// RecorderDsp: a stand-alone tap for a developer who wants the mix on disk. It passes every block
// through unchanged and appends the block's first channel to a WAVE file as 16-bit mono at 48000 Hz,
// at half of full scale (1.0 becomes 16383). The file's sizes are right once the recorder is released.
// Nothing in the game attaches it.

#include "audio/audio_result.h"
#include "audio/wav_file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Where a developer's capture goes, through the file system's path roots.
inline constexpr const char* kRecorderFile = "??REC/screenshots/recorder_audio.wav";

// What the recorder says of itself to whoever attaches it: one input, one output and one parameter,
// the data parameter "wave data" (index 0). The float parameter of index 1 is the volume.
struct RecorderDspDescription
{
    const char* name = "My first DSP unit";
    uint32_t version = 0x00010000;
    int32_t input_buffers = 1;
    int32_t output_buffers = 1;
    int32_t parameter_count = 1;
    const char* data_parameter_name = "wave data";
    const char* data_parameter_label = "";
    const char* data_parameter_description = "wave data";
};
const RecorderDspDescription& GetRecorderDspDescription();

class RecorderDsp
{
public:
    // Frames converted at a time: a longer block is written in pieces of this size.
    static constexpr int32_t kChunkFrames = 1600;

    // Closes the file, completing its header.
    ~RecorderDsp();

    // One block of `frames` frames: `in` to `out` unchanged (the smaller channel count is copied, other
    // output channels are zeroed), the first input channel to the file. `out` may equal `in` when the
    // channel counts match. Samples beyond twice full scale are clamped, so the conversion cannot wrap.
    void Read(const float* in, float* out, int32_t frames, int32_t in_channels, int32_t out_channels);
    void Release();

    // The first channel of each frame of the last block (up to 8 x the block length kept).
    const std::vector<float>& GetBuffer() const { return mBuffer; }
    float volume = 1.0f; // kept for a developer's slider; not applied

    // Index 0: the recorder itself and block length x 2 x 4 bytes; any other index is refused.
    AudioResult GetDataParameter(int32_t index, const void** data, uint32_t* length) const;
    // Index 1: the volume; the read also writes it into `text` (when given) as a whole percentage.
    AudioResult GetFloatParameter(int32_t index, float* value, char* text, std::size_t text_size) const;
    AudioResult SetFloatParameter(int32_t index, float value);

private:
    friend std::unique_ptr<RecorderDsp> CreateRecorderDsp(const std::string& full_path, int32_t block_length);

    std::vector<float> mBuffer;
    int32_t mBlockLength = 0;
    int32_t mChannels = 0;
    WavWriter mWriter;
};

// Truncates and opens the file (a full path); null when it cannot be opened.
std::unique_ptr<RecorderDsp> CreateRecorderDsp(const std::string& full_path, int32_t block_length);
// The same on kRecorderFile, resolved through the platform file system's path roots; its folder is
// made when missing.
std::unique_ptr<RecorderDsp> CreateRecorderDsp(int32_t block_length);
