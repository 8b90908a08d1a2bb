/*
 * Builds and parses RIFF WAVE data. On the writing side the open calls emit a header through
 * WriteBytes, WriteSamples appends and counts sample bytes, and Close pads, corrects the sizes and
 * lets go of the target; WriteBytes and PatchBytes hide whether that target is a file or memory.
 * On the reading side ParseWav walks the chunks, remembers the format chunk and decodes the first
 * data chunk that follows it. The two sides share only the little-endian read helpers and format
 * constants, no state.
 */
#include "audio/wav_file.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kRiffHeaderBytes = 44;
// 0xFFFFFFDB + 36 is exactly 0xFFFFFFFF, the largest value the field can hold.
constexpr uint64_t kMaxRiffData = 0xFFFFFFDBull; // 36 + data must fit 32 bits

void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

uint32_t Le32(const uint8_t* at)
{
    return at[0] | (at[1] << 8) | (at[2] << 16) | (uint32_t(at[3]) << 24);
}
uint16_t Le16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

uint32_t RiffSizeField(uint64_t data_bytes)
{
    // The 36 is the 44-byte header less the tag and size field that the RIFF size does not count.
    return data_bytes > kMaxRiffData ? 0xFFFFFFFFu : static_cast<uint32_t>(36 + data_bytes);
}

uint32_t DataSizeField(uint64_t data_bytes)
{
    return data_bytes >= (1ull << 32) ? 0xFFFFFFFFu : static_cast<uint32_t>(data_bytes);
}

bool IsRefusedFormat(const WavDataFormat& format)
{
    return format.format == 2 || format.format == 17 || format.format == 0xFFFE ||
           format.container != WavContainer::Riff;
}

} // namespace

std::vector<uint8_t> MakeWavHeader(const WavDataFormat& format, uint64_t data_bytes)
{
    // Bytes of one frame: two channels of 16 bits give 4, and at 48000 Hz a byte rate of 192000.
    const uint32_t block_align = format.channels * format.bits_per_sample / 8;
    std::vector<uint8_t> header;
    header.reserve(kRiffHeaderBytes);
    PutTag(header, "RIFF");
    Put32(header, RiffSizeField(data_bytes));
    PutTag(header, "WAVE");
    PutTag(header, "fmt ");
    // The length of the format body that follows: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    Put32(header, 16);
    Put16(header, format.format);
    Put16(header, format.channels);
    Put32(header, format.sample_rate);
    Put32(header, format.sample_rate * block_align);
    Put16(header, block_align);
    Put16(header, format.bits_per_sample);
    PutTag(header, "data");
    Put32(header, DataSizeField(data_bytes));
    return header;
}

WavWriter::~WavWriter()
{
    Close();
}

bool WavWriter::OpenFile(const std::string& path, const WavDataFormat& format)
{
    if (!OpenFile(path, format, 0)) {
        return false;
    }
    // Must come after the call above, which marks the writer sequential; cleared, it makes Close
    // patch the zero sizes written at open.
    mSequential = false;
    return true;
}

bool WavWriter::OpenFile(const std::string& path, const WavDataFormat& format, uint64_t total_samples)
{
    Close();
    if (IsRefusedFormat(format)) {
        return false;
    }
    mFile = std::fopen(path.c_str(), "wb");
    if (!mFile) {
        return false;
    }
    mFormat = format;
    mDataBytes = 0;
    mSequential = true;
    // The total counts the samples of all channels, not frames: 100 stereo frames of 16 bits are
    // 200 samples, or 400 bytes.
    const std::vector<uint8_t> header = MakeWavHeader(format, total_samples * format.bits_per_sample / 8);
    if (!WriteBytes(header.data(), header.size())) {
        // Closed directly rather than through Close, which would try to pad and patch a file whose
        // header is incomplete.
        std::fclose(mFile);
        mFile = nullptr;
        return false;
    }
    return true;
}

bool WavWriter::OpenMemory(const WavDataFormat& format)
{
    Close();
    if (IsRefusedFormat(format)) {
        return false;
    }
    mInMemory = true;
    mFormat = format;
    mDataBytes = 0;
    mSequential = false;
    // The vector's size serves as the capacity while mMemorySize is the length in use; Close cuts
    // the vector down to that length.
    mMemory.assign(256, 0);
    mMemorySize = 0;
    const std::vector<uint8_t> header = MakeWavHeader(format, 0);
    return WriteBytes(header.data(), header.size());
}

uint64_t WavWriter::WriteSamples(const void* data, uint64_t count)
{
    if (!IsOpen() || mFormat.bits_per_sample == 0) {
        return 0;
    }
    const uint64_t bytes = count * mFormat.bits_per_sample / 8;
    // One call of 4 GiB or more is refused whole. The total over several calls may pass that, and
    // the size fields then saturate.
    if (bytes >= (1ull << 32)) {
        return 0;
    }
    if (!WriteBytes(data, static_cast<std::size_t>(bytes))) {
        return 0;
    }
    mDataBytes += bytes;
    return count;
}

void WavWriter::Close()
{
    if (!IsOpen()) {
        return;
    }
    // The pad bypasses mDataBytes, so the patched sizes leave it out: three data bytes give a data
    // size of 3, a RIFF size of 39 and a 48-byte file.
    if ((mDataBytes & 1) != 0) {
        const uint8_t pad = 0;
        WriteBytes(&pad, 1);
    }
    if (!mSequential) {
        const std::vector<uint8_t> header = MakeWavHeader(mFormat, mDataBytes);
        // Only the RIFF size at offset 4 and the data size at offset 40 depend on the amount
        // written; the rest of the header stands.
        PatchBytes(4, header.data() + 4, 4);
        PatchBytes(40, header.data() + 40, 4);
    }
    if (mFile) {
        std::fclose(mFile);
        mFile = nullptr;
    }
    if (mInMemory) {
        mMemory.resize(mMemorySize);
        mInMemory = false;
    }
}

std::vector<uint8_t> WavWriter::Memory() const
{
    return std::vector<uint8_t>(mMemory.begin(), mMemory.begin() + std::min(mMemorySize, mMemory.size()));
}

bool WavWriter::WriteBytes(const void* data, std::size_t size)
{
    if (mFile) {
        return std::fwrite(data, 1, size, mFile) == size;
    }
    // The floor of 256 matters for an empty vector, since doubling zero would never end. With 44
    // bytes in use, adding 1000 grows 256 to 2048.
    std::size_t capacity = std::max<std::size_t>(mMemory.size(), 256);
    while (capacity < mMemorySize + size) {
        capacity *= 2;
    }
    mMemory.resize(capacity);
    if (size > 0) {
        std::memcpy(mMemory.data() + mMemorySize, data, size);
    }
    mMemorySize += size;
    return true;
}

bool WavWriter::PatchBytes(std::size_t offset, const void* data, std::size_t size)
{
    if (mFile) {
        // The position is put back after the patch, so that further writes go on at the end.
        const long end = std::ftell(mFile);
        const bool ok = std::fseek(mFile, static_cast<long>(offset), SEEK_SET) == 0 &&
                        std::fwrite(data, 1, size, mFile) == size;
        std::fseek(mFile, end, SEEK_SET);
        return ok;
    }
    if (offset + size > mMemorySize) {
        return false;
    }
    std::memcpy(mMemory.data() + offset, data, size);
    return true;
}

// [SECTION] Reader

namespace {

struct FmtChunk
{
    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
};

// WAVE_FORMAT_EXTENSIBLE names its sample format in a sub-format GUID whose first two bytes are the
// plain format tag and whose other fourteen are fixed; its valid bits must fill the container.
constexpr uint16_t kWavFormatExtensible = 0xFFFE;
constexpr uint8_t kExtensibleGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                             0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The caller guarantees 16 bytes. The byte rate at 8 and the block align at 12 are skipped, as
// nothing here uses them.
FmtChunk ReadFmt(const uint8_t* body, std::size_t available)
{
    FmtChunk fmt{Le16(body), Le16(body + 2), Le32(body + 4), Le16(body + 14)};
    if (fmt.format != kWavFormatExtensible) {
        return fmt;
    }
    // The length test comes first because the others read up to byte 40: extension size at 16,
    // valid bits at 18, GUID from 24.
    const bool whole = available >= 40 && Le16(body + 16) >= 22 &&
                       std::memcmp(body + 26, kExtensibleGuidTail, sizeof(kExtensibleGuidTail)) == 0 &&
                       Le16(body + 18) == fmt.bits;
    // Format 0 matches neither supported tag, so IsSupported turns a malformed extension down.
    fmt.format = whole ? Le16(body + 24) : 0;
    return fmt;
}

bool IsSupported(const FmtChunk& fmt)
{
    // Passing this also keeps the divisions in ParseWav away from zero channels and zero bytes per
    // sample.
    if (fmt.channels < 1 || fmt.channels > 2 || fmt.rate < 1 || fmt.rate > 384000) {
        return false;
    }
    if (fmt.format == kWavFormatPcm) {
        return fmt.bits == 8 || fmt.bits == 16;
    }
    return fmt.format == kWavFormatFloat && fmt.bits == 32;
}

float DecodeSample(const FmtChunk& fmt, const uint8_t* at)
{
    if (fmt.bits == 8) {
        // 8-bit samples are unsigned around 128: 0 becomes -1, 128 becomes 0 and 255 about 0.992.
        return (static_cast<int32_t>(at[0]) - 128) / 128.0f;
    }
    if (fmt.bits == 16) {
        return static_cast<int16_t>(Le16(at)) / 32768.0f;
    }
    const uint32_t bits = Le32(at);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    // Only a NaN differs from itself; it becomes silence, and infinities clamp to full scale.
    return value == value ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

} // namespace

bool ParseWav(const uint8_t* data, std::size_t size, SoundData& out)
{
    out = SoundData();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        return false;
    }
    FmtChunk fmt;
    bool have_fmt = false;
    std::size_t at = 12;
    // The first test protects the unsigned subtraction, as the padding step can put the position
    // one past the end.
    while (at < size && size - at >= 8) {
        const uint8_t* chunk = data + at;
        const uint64_t length = Le32(chunk + 4);
        const std::size_t body = at + 8;
        // A data chunk that claims more than the buffer holds is decoded as far as it goes, which
        // covers a cut-off file and a saturated size field.
        const std::size_t available = static_cast<std::size_t>(std::min<uint64_t>(length, size - body));
        if (std::memcmp(chunk, "fmt ", 4) == 0 && available >= 16) {
            fmt = ReadFmt(data + body, available);
            have_fmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!have_fmt || !IsSupported(fmt)) {
                return false;
            }
            const std::size_t bytes_per_sample = fmt.bits / 8;
            // Rounds down to whole frames: 7 bytes of 16-bit stereo are 3 samples, of which 2 are
            // kept.
            const std::size_t count = available / bytes_per_sample / fmt.channels * fmt.channels;
            out.channels = fmt.channels;
            out.sample_rate = static_cast<int32_t>(fmt.rate);
            out.samples.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                out.samples[i] = DecodeSample(fmt, data + body + i * bytes_per_sample);
            }
            return true;
        }
        if (length > size - body) {
            break;
        }
        // Chunks start on even offsets: a length of 5 moves on by 8 + 5 + 1 bytes.
        at = body + static_cast<std::size_t>(length) + (length & 1);
    }
    return false;
}
