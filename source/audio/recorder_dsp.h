#pragma once
// RecorderDsp: a stand-alone tap for a developer who wants the mix on disk. It passes every block
// through unchanged and appends the block's first channel to a WAVE file as 16-bit mono at 48000 Hz,
// at half of full scale (1.0 becomes 16383). The file's sizes are right once the recorder is released.
// Nothing in the game attaches it.

#include "audio/wav_file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Where a developer's capture goes, through the file system's path roots.
inline constexpr const char* kRecorderFile = "??REC/screenshots/recorder_audio.wav";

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

private:
    friend std::unique_ptr<RecorderDsp> CreateRecorderDsp(const std::string& full_path, int32_t block_length);

    std::vector<float> mBuffer;
    int32_t mBlockLength = 0;
    int32_t mChannels = 0;
    WavWriter mWriter;
};

// Truncates and opens the file (a full path); null when it cannot be opened.
std::unique_ptr<RecorderDsp> CreateRecorderDsp(const std::string& full_path, int32_t block_length);
