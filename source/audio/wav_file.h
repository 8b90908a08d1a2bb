#pragma once
// RIFF WAVE files: a writer (to a stdio file or a growing memory buffer) and a reader of the PCM forms
// our banks use (8-, 16-bit integer and 32-bit float samples, any rate, one or two channels, also in the
// extensible format's wrapping).
// All numbers in the file are little-endian.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum class WavContainer : uint32_t { Riff = 0, Wave64 = 1 };

inline constexpr uint32_t kWavFormatPcm = 1;
inline constexpr uint32_t kWavFormatFloat = 3;

struct WavDataFormat
{
    WavContainer container = WavContainer::Riff;
    uint32_t format = kWavFormatPcm;
    uint32_t channels = 1;
    uint32_t sample_rate = 48000;
    uint32_t bits_per_sample = 16;
};

// Writes the 44-byte header at open, the samples as they come, and at close patches the two sizes
// (RIFF size 36 + data, data size; 0xFFFFFFFF when they do not fit) and pads an odd data size with one
// zero byte outside the counted sizes. Only the RIFF container is written.
class WavWriter
{
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False for the ADPCM and extensible tags (2, 17, 0xFFFE), the Wave64 container, or a header that
    // could not be written whole. A file open on the writer is closed first.
    bool OpenFile(const std::string& path, const WavDataFormat& format);
    // Sequential output of a known length: the header states the sizes of `total_samples` samples at
    // once and close never patches them, so the file can go to a stream that cannot seek back.
    bool OpenFile(const std::string& path, const WavDataFormat& format, uint64_t total_samples);
    // Writes into Memory() (first 256 bytes, then doubling as it grows).
    bool OpenMemory(const WavDataFormat& format);
    // Appends `count` samples of `bits_per_sample` bits from `data`; the number of samples written.
    uint64_t WriteSamples(const void* data, uint64_t count);
    // Completes the header; the file is closed, the memory stays readable.
    void Close();

    bool IsOpen() const { return mFile != nullptr || mInMemory; }
    uint64_t DataBytes() const { return mDataBytes; }
    // The whole file written so far, when writing to memory.
    std::vector<uint8_t> Memory() const;

private:
    bool WriteBytes(const void* data, std::size_t size);
    bool PatchBytes(std::size_t offset, const void* data, std::size_t size);

    WavDataFormat mFormat;
    std::FILE* mFile = nullptr;
    bool mInMemory = false;
    std::vector<uint8_t> mMemory;
    std::size_t mMemorySize = 0;
    uint64_t mDataBytes = 0;
    bool mSequential = false;
};

// The 44-byte RIFF header of a PCM stream with `data_bytes` of samples.
std::vector<uint8_t> MakeWavHeader(const WavDataFormat& format, uint64_t data_bytes);

// Decoded samples: interleaved floats in -1..1.
struct SoundData
{
    int32_t channels = 0;
    int32_t sample_rate = 0;
    std::vector<float> samples;

    int64_t Frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
};

// Reads a RIFF WAVE held in memory; false (and `out` empty) for anything but 1 or 2 channels of 8- or
// 16-bit PCM or 32-bit float at 1 Hz to 384 kHz, tagged plainly or as the extensible format naming one
// of those with every bit of its samples valid.
bool ParseWav(const uint8_t* data, std::size_t size, SoundData& out);
