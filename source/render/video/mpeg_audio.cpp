/*
 * Turns the bytes of an MpegBuffer into blocks of 1152 stereo sample pairs. Decode makes sure a
 * header is pending, waits for the whole frame body, and lets DecodeFrame read allocations, then
 * scale factors, then twelve granules, in the order the stream stores them. ReadGranule leaves
 * three samples per subband in each channel, and Synthesise turns each of those into 32 output
 * samples. The channels' rings and the ring position carry over from frame to frame, so frames
 * must be decoded in sequence, with Rewind before starting over.
 */
#include "render/video/mpeg_audio.h"

#include "render/video/mpeg_audio_tables.h"

#include <algorithm>

namespace render::mpeg {

namespace {

// Indexed by the header's 4-bit rate field; ReadMpegAudioHeader turns away 0 and 15 first, so 15
// entries are enough.
constexpr int kBitRates[15] = {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
constexpr int kSampleRates[3] = {44100, 48000, 32000};
constexpr int kSingleChannel = 3;
constexpr int kJointStereo = 1;

} // namespace

MpegAudioHeader ReadMpegAudioHeader(MpegBuffer& buffer)
{
    MpegAudioHeader header;
    buffer.SkipBytes(0);
    // 48 bits cover the 32-bit header and the optional 16-bit checksum, so no read below can run
    // short.
    if (!buffer.Has(48)) {
        return header;
    }
    const std::uint32_t sync = buffer.Read(11);
    const std::uint32_t version = buffer.Read(2);
    const std::uint32_t layer = buffer.Read(2);
    header.crc = buffer.Read(1) == 0;
    if (sync != 0x7FF || version != 3 || layer != 2) {
        return header;
    }
    const std::uint32_t rate_index = buffer.Read(4);
    const std::uint32_t sample_index = buffer.Read(2);
    if (rate_index == 0 || rate_index == 15 || sample_index == 3) {
        return header;
    }
    const int padding = static_cast<int>(buffer.Read(1));
    buffer.Skip(1);
    header.mode = static_cast<int>(buffer.Read(2));
    const int extension = static_cast<int>(buffer.Read(2));
    buffer.Skip(4);
    // Subbands below the bound are coded per channel, those from it upwards once for both. Joint
    // stereo gives 4, 8, 12 or 16; a single channel gives 0, so everything is read once; other
    // modes give 32, so nothing is shared.
    header.bound = header.mode == kJointStereo ? (extension + 1) * 4 : header.mode == kSingleChannel ? 0 : 32;
    if (header.crc) {
        buffer.Skip(16);
    }
    header.bit_rate_kbps = kBitRates[rate_index];
    header.sample_rate = kSampleRates[sample_index];
    // Bytes left after the header and checksum. For 192 kbit/s at 44100 Hz without checksum,
    // 27648000 / 44100 truncates to 626, less 4 is 622, or 623 with padding.
    header.data_bytes =
        144000 * header.bit_rate_kbps / header.sample_rate + padding - 4 - (header.crc ? 2 : 0);
    return header;
}

int MpegAudioSubbandLimit(bool single_channel, int bit_rate_kbps, int sample_rate)
{
    return MpegAllocationTableFor(single_channel, bit_rate_kbps, sample_rate).limit;
}

// Taking the header early makes the sample rate known before the first Decode, which then finds
// the body pending and reads no header. With too few bytes buffered, Decode takes the header
// instead.
MpegAudioDecoder::MpegAudioDecoder(MpegBuffer& buffer) : mBuffer(buffer)
{
    if (mBuffer.Has(48)) {
        mHeader = ReadMpegAudioHeader(mBuffer);
        mPendingBytes = std::max(mHeader.data_bytes, 0);
        mAccepted = mHeader.data_bytes > 0;
        mRefused = !mAccepted;
    }
}

// The ring is cleared so that sound from the old position does not bleed into the first samples. A
// rate of 0 matches no accepted header, so counting restarts at time 0. A refused stream stays
// refused.
void MpegAudioDecoder::Rewind()
{
    mBuffer.Rewind();
    mPendingBytes = 0;
    mTime = 0.0;
    mRateStart = 0.0;
    mSamplesAtRate = 0;
    mRateOfCount = 0;
    mRingPosition = 0;
    for (Channel& channel : mChannels) {
        channel.ring.fill(0.0f);
    }
}

const MpegSamples* MpegAudioDecoder::Decode()
{
    // A rejected header after good frames is read over (the next try starts where it stopped); a stream
    // whose first header is rejected is another format, whose frame data would pass for headers.
    while (mPendingBytes == 0) {
        if (mRefused) {
            return nullptr;
        }
        const MpegAudioHeader header = ReadMpegAudioHeader(mBuffer);
        if (header.data_bytes > 0) {
            mHeader = header;
            mPendingBytes = header.data_bytes;
            mAccepted = true;
        } else if (!mBuffer.Has(48)) {
            return nullptr;
        } else if (!mAccepted) {
            mRefused = true;
            return nullptr;
        }
    }
    const std::size_t frame_bits = static_cast<std::size_t>(mPendingBytes) * 8;
    // The pending size is kept on this return, so a later call with more data goes on with the
    // body instead of looking for another header.
    if (!mBuffer.Has(frame_bits)) {
        return nullptr;
    }
    const std::size_t before = mBuffer.Available();
    DecodeFrame();
    const std::size_t used = before - mBuffer.Available();
    // A body may be longer than its coded samples; the rest is skipped so the cursor stands at the
    // next header. The test also keeps the unsigned subtraction from wrapping.
    if (used < frame_bits) {
        mBuffer.Skip(frame_bits - used);
    }
    mSamples.time = mTime;
    // Samples are counted at their own header's rate (a stream may change it between frames), and the
    // time is worked out from the count, never summed.
    if (mHeader.sample_rate != mRateOfCount) {
        mRateStart = mTime;
        mSamplesAtRate = 0;
        mRateOfCount = mHeader.sample_rate;
    }
    mSamplesAtRate += kMpegAudioFrameSamples;
    mTime = mRateStart + static_cast<double>(mSamplesAtRate) / mHeader.sample_rate;
    mPendingBytes = 0;
    return &mSamples;
}

void MpegAudioDecoder::DecodeFrame()
{
    const bool single = mHeader.mode == kSingleChannel;
    const MpegAllocationTable& table =
        MpegAllocationTableFor(single, mHeader.bit_rate_kbps, mHeader.sample_rate);
    const int limit = table.limit;
    const int bound = std::min(mHeader.bound, limit);
    for (int sb = 0; sb < 32; ++sb) {
        for (Channel& channel : mChannels) {
            // Clearing all 32 entries keeps a class from an earlier frame with a higher limit from
            // surviving.
            channel.allocation[sb] = nullptr;
        }
        if (sb >= limit) {
            continue;
        }
        const MpegAllocationRow& row = *table.rows[sb];
        for (int ch = 0; ch < 2; ++ch) {
            const int value = static_cast<int>(mBuffer.Read(row.bits));
            mChannels[ch].allocation[sb] = row.classes[value];
            if (sb >= bound) {
                mChannels[1].allocation[sb] = mChannels[0].allocation[sb];
                break;
            }
        }
    }
    const int channels = single ? 1 : 2;
    ReadScaleFactors(limit, channels);
    if (single) {
        // ReadGranule scales both channels, but only the first has read factors, so the second
        // takes them over.
        std::copy(&mChannels[0].scale_factor[0][0], &mChannels[0].scale_factor[0][0] + 32 * 3,
                  &mChannels[1].scale_factor[0][0]);
    }
    for (int part = 0; part < 3; ++part) {
        for (int granule = 0; granule < 4; ++granule) {
            ReadGranule(part, limit, bound);
            for (int s = 0; s < 3; ++s) {
                // The offset counts sample pairs: the last call has part 2, granule 3 and s 2,
                // giving 11 * 96 + 64 = 1120, and fills pairs 1120 to 1151.
                Synthesise(s, channels, (part * 4 + granule) * 96 + s * 32);
            }
        }
    }
}

// The selectors of all subbands come before the first factor, hence two passes. A selector tells
// which of the frame's three parts share a factor; subbands with no allocation have neither.
void MpegAudioDecoder::ReadScaleFactors(int limit, int channels)
{
    for (int sb = 0; sb < limit; ++sb) {
        for (int ch = 0; ch < channels; ++ch) {
            if (mChannels[ch].allocation[sb]) {
                mChannels[ch].scale_select[sb] = static_cast<int>(mBuffer.Read(2));
            }
        }
    }
    for (int sb = 0; sb < limit; ++sb) {
        for (int ch = 0; ch < channels; ++ch) {
            Channel& channel = mChannels[ch];
            if (!channel.allocation[sb]) {
                continue;
            }
            int* factor = channel.scale_factor[sb];
            switch (channel.scale_select[sb]) {
            case 0:
                factor[0] = static_cast<int>(mBuffer.Read(6));
                factor[1] = static_cast<int>(mBuffer.Read(6));
                factor[2] = static_cast<int>(mBuffer.Read(6));
                break;
            case 1:
                factor[0] = factor[1] = static_cast<int>(mBuffer.Read(6));
                factor[2] = static_cast<int>(mBuffer.Read(6));
                break;
            case 2:
                factor[0] = factor[1] = factor[2] = static_cast<int>(mBuffer.Read(6));
                break;
            default:
                factor[0] = static_cast<int>(mBuffer.Read(6));
                factor[1] = factor[2] = static_cast<int>(mBuffer.Read(6));
                break;
            }
        }
    }
}

void MpegAudioDecoder::ReadGranule(int part, int limit, int bound)
{
    for (int sb = 0; sb < 32; ++sb) {
        // Declared outside the channel loop so that the second channel can reuse the first's
        // values above the bound, scaled by its own factor.
        float fraction[3] = {0.0f, 0.0f, 0.0f};
        for (int ch = 0; ch < 2; ++ch) {
            Channel& channel = mChannels[ch];
            const MpegQuantClass* quant = channel.allocation[sb];
            if (sb >= limit || !quant) {
                std::fill(channel.sample[sb], channel.sample[sb] + 3, 0.0f);
                continue;
            }
            // Above the bound both channels share the codes (and the first channel has read them).
            if (ch == 0 || sb < bound) {
                int codes[3];
                // A grouped word packs three codes as digits in base `levels`, lowest first: with
                // 3 levels, 14 gives 2, 1, 1.
                if (quant->grouped) {
                    unsigned word = mBuffer.Read(quant->bits);
                    for (int& code : codes) {
                        code = static_cast<int>(word % static_cast<unsigned>(quant->levels));
                        word /= static_cast<unsigned>(quant->levels);
                    }
                } else {
                    for (int& code : codes) {
                        code = static_cast<int>(mBuffer.Read(quant->bits));
                    }
                }
                for (int s = 0; s < 3; ++s) {
                    // Centres the codes on zero: with 15 levels, code 0 gives -14/15, 7 gives 0
                    // and 14 gives 14/15.
                    fraction[s] = static_cast<float>(2 * codes[s] - (quant->levels - 1)) /
                                  static_cast<float>(quant->levels);
                }
            }
            const float scale = MpegScaleFactor(channel.scale_factor[sb][part]);
            for (int s = 0; s < 3; ++s) {
                channel.sample[sb][s] = fraction[s] * scale;
            }
        }
    }
}

void MpegAudioDecoder::Synthesise(int sample_index, int channels, int offset)
{
    const std::array<float, 512>& window = MpegSynthesisWindow();
    // Steps back one 64-value slot, wrapping from 0 to 960. Both channels share the position, so
    // it moves once per call, and as a multiple of 64 it always leaves room for the 64 values
    // MpegMatrixing writes.
    mRingPosition = (mRingPosition - 64) & 1023;
    for (int ch = 0; ch < channels; ++ch) {
        Channel& channel = mChannels[ch];
        float subband[32];
        for (int k = 0; k < 32; ++k) {
            subband[k] = channel.sample[k][sample_index];
        }
        MpegMatrixing(subband, channel.ring.data() + mRingPosition);
        for (int j = 0; j < 32; ++j) {
            float sum = 0.0f;
            for (int i = 0; i < 8; ++i) {
                // Each output sums 16 products over the last 16 slots: the first half of every
                // even slot (counted from the newest) and the second half of every odd one, hence
                // the offset 96 = 64 + 32.
                sum += window[static_cast<std::size_t>(64 * i + j)] *
                       channel.ring[static_cast<std::size_t>((mRingPosition + 128 * i + j) & 1023)];
                sum += window[static_cast<std::size_t>(64 * i + 32 + j)] *
                       channel.ring[static_cast<std::size_t>((mRingPosition + 128 * i + 96 + j) & 1023)];
            }
            const std::size_t at = static_cast<std::size_t>(offset + j) * 2;
            // Damaged frame data can ask for any loudness: nothing past full scale reaches the mixer.
            sum = std::clamp(sum, -1.0f, 1.0f);
            mSamples.interleaved[at + static_cast<std::size_t>(ch)] = sum;
            if (channels == 1) {
                mSamples.interleaved[at + 1] = sum;
            }
        }
    }
}

} // namespace render::mpeg
