/*
 * Walks the buffer from start code to start code and hands out packet payloads in place, without
 * copying. The cursor stays at the payload's start until the next Decode call skips it, so the
 * bytes are not discarded as read while the caller uses them. Both headers must be read before
 * packets are cut. A packet whose payload is not all there stays pending and is tried again.
 */
#include "render/video/mpeg_demux.h"

namespace render::mpeg {

namespace {
constexpr int kPackStart = 0xBA;
constexpr int kSystemStart = 0xBB;
constexpr double kClockRate = 90000.0;

bool IsWantedPacket(int code)
{
    return code == kPacketPrivate1 || (code >= kPacketAudio1 && code <= kPacketAudio1 + 2) ||
           code == kPacketVideo1;
}
} // namespace

MpegDemuxer::MpegDemuxer(MpegBuffer& buffer) : mBuffer(buffer)
{
    // Reading the headers here makes the stream counts available before the first packet; Decode
    // searches again for whichever is still missing.
    if (mBuffer.FindStartCode(kPackStart) == kPackStart) {
        ParsePack();
    }
    if (mPackSeen && mBuffer.FindStartCode(kSystemStart) == kSystemStart) {
        ParseSystem();
    }
}

void MpegDemuxer::Rewind()
{
    mBuffer.Rewind();
    // The header flags and stream counts stay set, so the next run goes straight to the packets.
    mCurrentLength = 0;
    mPendingType = 0;
    mPendingLength = 0;
}

double MpegDemuxer::ReadTime()
{
    // Fields of 3, 15 and 15 bits, each followed by a marker bit, form a 33-bit count, hence the
    // 64-bit type. Fields 0, 2 and 24464 give 65536 + 24464 = 90000 ticks, or 1 second.
    std::uint64_t clock = static_cast<std::uint64_t>(mBuffer.Read(3)) << 30;
    mBuffer.Skip(1);
    clock |= static_cast<std::uint64_t>(mBuffer.Read(15)) << 15;
    mBuffer.Skip(1);
    clock |= mBuffer.Read(15);
    mBuffer.Skip(1);
    return static_cast<double>(clock) / kClockRate;
}

void MpegDemuxer::ParsePack()
{
    const std::uint32_t marker = mBuffer.Read(4);
    if (marker != 0x2) {
        // Not MPEG-1's (an MPEG-2 pack header begins "01"), whose packets this reader cannot cut.
        return;
    }
    mSystemClock = ReadTime();
    mBuffer.Skip(1 + 22 + 1);
    mPackSeen = true;
}

void MpegDemuxer::ParseSystem()
{
    mBuffer.Skip(16 + 24);
    mAudioStreams = static_cast<int>(mBuffer.Read(6));
    mBuffer.Skip(5);
    mVideoStreams = static_cast<int>(mBuffer.Read(5));
    mSystemSeen = true;
}

bool MpegDemuxer::CompletePending(MpegPacket& out)
{
    if (!mBuffer.Has(mPendingLength * 8)) {
        return false;
    }
    out.type = mPendingType;
    out.pts = mPendingPts;
    out.length = mPendingLength;
    out.data = mBuffer.Data() + mBuffer.BytePosition();
    mCurrentLength = mPendingLength;
    mPendingType = 0;
    mPendingLength = 0;
    return true;
}

bool MpegDemuxer::ParsePacket(int type, MpegPacket& out)
{
    if (!mBuffer.Has(64)) {
        return false;
    }
    long length = static_cast<long>(mBuffer.Read(16));
    length -= mBuffer.SkipBytes(0xFF);
    // Either way, the switch below reads the lower half of the 4-bit time-stamp flag. These two
    // bits are its upper half or, when they are 01, the skip passes the 14 bits left of this field
    // and then that upper half. A length of 2000 with this field and one time stamp leaves 2000 -
    // 2 - 5 = 1993 payload bytes.
    if (mBuffer.Read(2) == 0x1) {
        mBuffer.Skip(16);
        length -= 2;
    }
    double pts = 0.0;
    switch (mBuffer.Read(2)) {
    case 0x3:
        pts = ReadTime();
        mBuffer.Skip(40);
        length -= 10;
        break;
    case 0x2:
        pts = ReadTime();
        length -= 5;
        break;
    case 0x0:
        mBuffer.Skip(4);
        length -= 1;
        break;
    default:
        return false;
    }
    if (length < 0) {
        return false;
    }
    mPendingType = type;
    mPendingPts = pts;
    mPendingLength = static_cast<std::size_t>(length);
    return CompletePending(out);
}

bool MpegDemuxer::Decode(MpegPacket& out)
{
    if (mCurrentLength > 0) {
        if (!mBuffer.Has(mCurrentLength * 8)) {
            return false;
        }
        mBuffer.Skip(mCurrentLength * 8);
        mCurrentLength = 0;
    }
    if (!mPackSeen) {
        if (mBuffer.FindStartCode(kPackStart) != kPackStart) {
            return false;
        }
        ParsePack();
        if (!mPackSeen) {
            return false;
        }
    }
    if (!mSystemSeen) {
        if (mBuffer.FindStartCode(kSystemStart) != kSystemStart) {
            return false;
        }
        ParseSystem();
    }
    // The cursor already stands at this payload, so a start-code search here would run into its
    // data.
    if (mPendingType != 0) {
        return CompletePending(out);
    }
    for (;;) {
        const int code = mBuffer.NextStartCode();
        if (code == -1) {
            return false;
        }
        if (IsWantedPacket(code)) {
            return ParsePacket(code, out);
        }
        if (code == kPackStart) {
            ParsePack();
        }
    }
}

} // namespace render::mpeg
