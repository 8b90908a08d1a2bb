#pragma once
// MpegAudioDecoder: MPEG-1 layer II sound from an elementary-stream buffer into frames of 1152 stereo
// sample pairs (floats, left and right interleaved; a single-channel stream gives both sides the same
// values). Frames stay valid until the next Decode. A header that is not MPEG-1 layer II, or names a
// free-format or reserved rate, yields no samples: as the stream's first header it refuses the whole
// stream (an MPEG-2 half-rate stream's frame data would pass for headers), after good frames it is read
// over. Damaged frame data never reads outside the buffer, and no sample passes full scale.

#include "render/video/mpeg_buffer.h"

#include <array>
#include <cstdint>

namespace render::mpeg {

constexpr int kMpegAudioFrameSamples = 1152;

struct MpegSamples
{
    double time = 0.0;
    int count = kMpegAudioFrameSamples;
    std::array<float, kMpegAudioFrameSamples * 2> interleaved{};
};

// What a frame header says; `data_bytes` is 0 for a rejected header.
struct MpegAudioHeader
{
    int data_bytes = 0;
    int sample_rate = 0;
    int bit_rate_kbps = 0;
    int mode = 0;
    int bound = 0;
    bool crc = false;
};

// Reads one header at the cursor (zero bytes before it are passed over).
MpegAudioHeader ReadMpegAudioHeader(MpegBuffer& buffer);
// The subband limit of the allocation table the standard picks for these values.
int MpegAudioSubbandLimit(bool single_channel, int bit_rate_kbps, int sample_rate);

class MpegAudioDecoder
{
public:
    // Reads the first header when the buffer holds one.
    explicit MpegAudioDecoder(MpegBuffer& buffer);

    // The next frame's samples, null when the stream holds no further whole frame.
    const MpegSamples* Decode();
    void Rewind();

    int GetSampleRate() const { return mHeader.sample_rate; }
    double GetTime() const { return mTime; }

private:
    struct Channel
    {
        const struct MpegQuantClass* allocation[32] = {};
        int scale_select[32] = {};
        int scale_factor[32][3] = {};
        float sample[32][3] = {};
        std::array<float, 1024> ring{};
    };

    void DecodeFrame();
    void ReadAllocations(int limit);
    void ReadScaleFactors(int limit, int channels);
    void ReadGranule(int part, int limit, int bound);
    void Synthesise(int sample_index, int channels, int granule_offset);

    MpegBuffer& mBuffer;
    MpegAudioHeader mHeader;
    int mSampleRate = 0;
    int mPendingBytes = 0;
    bool mAccepted = false; // a header was taken
    bool mRefused = false;  // the first header was not
    double mTime = 0.0;
    double mRateStart = 0.0; // the time of the first frame at the rate counted
    long long mSamplesAtRate = 0;
    int mRateOfCount = 0;
    int mRingPosition = 0;
    Channel mChannels[2];
    MpegSamples mSamples;
};

} // namespace render::mpeg
