#include "render/video/mpeg_decoder.h"

#include <cstdio>
#include <vector>

namespace render::mpeg {

namespace {

// The video buffer's load: packets are pulled until one of video arrives; others are dropped.
void RouteMpegPackets(MpegDecoder& decoder, MpegBuffer& video)
{
    MpegPacket packet;
    while (decoder.demuxer->Decode(packet)) {
        if (packet.type == decoder.video_stream) {
            video.Append(packet.data, packet.length);
            return;
        }
    }
}

MpegDecoder* CreateMpegDecoder(std::unique_ptr<MpegBuffer> buffer)
{
    auto* decoder = new MpegDecoder();
    decoder->main_buffer = std::move(buffer);
    decoder->demuxer = std::make_unique<MpegDemuxer>(*decoder->main_buffer);
    decoder->video_buffer = std::make_unique<MpegBuffer>();
    decoder->video_buffer->SetLoadCallback(
        [decoder](MpegBuffer& video) { RouteMpegPackets(*decoder, video); });
    decoder->video = std::make_unique<MpegVideoDecoder>(*decoder->video_buffer);
    return decoder;
}

bool VideoTakesPart(const MpegDecoder& decoder)
{
    return decoder.video_callback && decoder.video_stream != 0;
}

} // namespace

MpegDecoder* MpegDecoder_CreateWithFilename(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[64 * 1024];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof(chunk), file)) > 0;) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    std::fclose(file);
    return MpegDecoder_CreateWithMemory(bytes.data(), bytes.size());
}

MpegDecoder* MpegDecoder_CreateWithMemory(const std::uint8_t* bytes, std::size_t length)
{
    return CreateMpegDecoder(std::make_unique<MpegBuffer>(bytes, length));
}

void MpegDecoder_Destroy(MpegDecoder* decoder)
{
    delete decoder;
}

void MpegDecoder_SetVideoDecodeCallback(MpegDecoder* decoder, MpegVideoCallback callback, void* user)
{
    decoder->video_callback = callback;
    decoder->video_user = user;
}

void MpegDecoder_SetLoop(MpegDecoder* decoder, bool loop)
{
    decoder->loop = loop;
}

void MpegDecoder_SetVideoEnabled(MpegDecoder* decoder, bool enabled)
{
    decoder->video_stream = enabled ? kPacketVideo1 : 0;
}

void MpegDecoder_Rewind(MpegDecoder* decoder)
{
    decoder->video->Rewind();
    decoder->demuxer->Rewind();
    decoder->clock = 0.0;
}

void MpegDecoder_Decode(MpegDecoder* decoder, double seconds)
{
    if (!VideoTakesPart(*decoder) || decoder->ended) {
        return;
    }
    const double target = decoder->clock + seconds;
    bool video_ended = false;
    while (decoder->video->GetTime() < target) {
        const MpegFrame* frame = decoder->video->Decode();
        if (!frame) {
            video_ended = true;
            break;
        }
        decoder->video_callback(decoder, frame, decoder->video_user);
    }
    if (!video_ended) {
        decoder->clock += seconds;
        return;
    }
    if (decoder->loop) {
        MpegDecoder_Rewind(decoder);
    } else {
        decoder->ended = true;
    }
}

const MpegFrame* MpegDecoder_DecodeVideo(MpegDecoder* decoder)
{
    if (decoder->video_stream == 0 || decoder->ended) {
        return nullptr;
    }
    const MpegFrame* frame = decoder->video->Decode();
    if (frame) {
        decoder->clock = frame->time;
    }
    return frame;
}

bool MpegDecoder_HasEnded(const MpegDecoder* decoder)
{
    return decoder->ended;
}

int MpegDecoder_GetWidth(const MpegDecoder* decoder)
{
    return decoder->video->GetWidth();
}

int MpegDecoder_GetHeight(const MpegDecoder* decoder)
{
    return decoder->video->GetHeight();
}

double MpegDecoder_GetFrameRate(const MpegDecoder* decoder)
{
    return decoder->video->GetFrameRate();
}

double MpegDecoder_GetTime(const MpegDecoder* decoder)
{
    return decoder->clock;
}

} // namespace render::mpeg
