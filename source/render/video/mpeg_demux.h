#pragma once
// MpegDemuxer: cuts the packets of an MPEG-1 system stream (pack headers, a system header, then
// packets of the streams) out of a buffer. A packet's payload stays inside the buffer and is valid until
// the next call. A stream without an MPEG-1 pack header and system header hands out nothing (an MPEG-2
// program stream among them).

#include "render/video/mpeg_buffer.h"

namespace render::mpeg {

constexpr int kPacketPrivate1 = 0xBD;
constexpr int kPacketAudio1 = 0xC0;
constexpr int kPacketVideo1 = 0xE0;

struct MpegPacket
{
    int type = 0;     // the start-code byte: 0xBD, 0xC0 to 0xC2 or 0xE0
    double pts = 0.0; // presentation time in seconds; 0 when the packet carries none
    std::size_t length = 0;
    const std::uint8_t* data = nullptr;
};

class MpegDemuxer
{
public:
    explicit MpegDemuxer(MpegBuffer& buffer);

    // The next packet of a wanted kind; false when none is left (or a damaged packet was dropped).
    bool Decode(MpegPacket& out);
    void Rewind();
    bool HasHeaders() const { return mPackSeen && mSystemSeen; }
    int GetNumAudioStreams() const { return mAudioStreams; }
    int GetNumVideoStreams() const { return mVideoStreams; }

private:
    double ReadTime();
    void ParsePack();
    void ParseSystem();
    bool ParsePacket(int type, MpegPacket& out);
    bool CompletePending(MpegPacket& out);

    MpegBuffer& mBuffer;
    double mSystemClock = 0.0;
    bool mPackSeen = false;
    bool mSystemSeen = false;
    int mAudioStreams = 0;
    int mVideoStreams = 0;
    // The packet handed out last, whose payload is skipped at the next call.
    std::size_t mCurrentLength = 0;
    // A packet whose payload is not complete yet.
    int mPendingType = 0;
    double mPendingPts = 0.0;
    std::size_t mPendingLength = 0;
};

} // namespace render::mpeg
