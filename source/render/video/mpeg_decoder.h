#pragma once
// MpegDecoder: plays an MPEG-1 system stream (MPEG-1 video in stream 0xE0) by the clock. Decode(seconds)
// advances the clock and hands every picture that falls due to the video callback, in display order;
// at the end of the stream it rewinds (looping on) or ends. Sound packets are taken out of the stream
// and dropped: the game plays its intro's music through the audio engine. Results are null or 0 on
// failure; nothing throws; single-threaded.

#include "render/video/mpeg_demux.h"
#include "render/video/mpeg_video.h"

#include <cstdint>
#include <memory>
#include <string>

namespace render::mpeg {

struct MpegDecoder;
using MpegVideoCallback = void (*)(MpegDecoder* decoder, const MpegFrame* frame, void* user);

struct MpegDecoder
{
    std::unique_ptr<MpegBuffer> main_buffer;
    std::unique_ptr<MpegDemuxer> demuxer;
    std::unique_ptr<MpegBuffer> video_buffer;
    std::unique_ptr<MpegVideoDecoder> video;
    double clock = 0.0;
    bool ended = false;
    bool loop = false;
    int video_stream = kPacketVideo1;
    MpegVideoCallback video_callback = nullptr;
    void* video_user = nullptr;
};

// Reads the whole file; null when it cannot be read.
MpegDecoder* MpegDecoder_CreateWithFilename(const std::string& path);
// Over a copy of the bytes.
MpegDecoder* MpegDecoder_CreateWithMemory(const std::uint8_t* bytes, std::size_t length);
void MpegDecoder_Destroy(MpegDecoder* decoder);
void MpegDecoder_SetVideoDecodeCallback(MpegDecoder* decoder, MpegVideoCallback callback, void* user);
void MpegDecoder_SetLoop(MpegDecoder* decoder, bool loop);
void MpegDecoder_SetVideoEnabled(MpegDecoder* decoder, bool enabled);
void MpegDecoder_Decode(MpegDecoder* decoder, double seconds);
// The next picture straight away; null when video is off or the stream has ended.
const MpegFrame* MpegDecoder_DecodeVideo(MpegDecoder* decoder);
void MpegDecoder_Rewind(MpegDecoder* decoder);
bool MpegDecoder_HasEnded(const MpegDecoder* decoder);
int MpegDecoder_GetWidth(const MpegDecoder* decoder);
int MpegDecoder_GetHeight(const MpegDecoder* decoder);
double MpegDecoder_GetFrameRate(const MpegDecoder* decoder);
double MpegDecoder_GetTime(const MpegDecoder* decoder);

} // namespace render::mpeg
