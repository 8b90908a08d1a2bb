/*
 * Drives a demultiplexer and two elementary decoders from one main buffer, on demand: a decoder
 * short of bits triggers its buffer's load callback, and RouteMpegPackets pulls packets until one
 * arrives for it. Packets met on the way for the other stream are stored in that stream's buffer.
 * Timed playback compares each decoder's time with a target derived from the shared clock, while
 * the single-frame calls set the clock to the frame they return. Both reach HandleEnd when the
 * data runs out.
 */
#include "render/video/mpeg_decoder.h"

#include <cstdio>

namespace render::mpeg {

namespace {

// An elementary buffer's load: packets are pulled and routed to their stream's buffer until one of the
// asking buffer's stream arrives; packets of streams that are off are dropped.
void RouteMpegPackets(MpegDecoder& decoder, MpegBuffer& asking)
{
    MpegPacket packet;
    while (decoder.demuxer->Decode(packet)) {
        MpegBuffer* target = nullptr;
        if (packet.type == decoder.video_stream) {
            target = decoder.video_buffer.get();
        } else if (packet.type == decoder.audio_stream) {
            target = decoder.audio_buffer.get();
        }
        if (!target) {
            continue;
        }
        // The payload lies inside the main buffer and is valid only until the next demuxer Decode,
        // so it is copied before the loop goes on.
        target->Append(packet.data, packet.length);
        if (target == &asking) {
            return;
        }
    }
}

MpegDecoder* CreateMpegDecoder(MpegBuffer* buffer, bool owned)
{
    // The load callbacks below capture this raw pointer, so the decoder must stay at its address
    // for as long as its buffers live.
    auto* decoder = new MpegDecoder();
    if (owned) {
        decoder->owned_main_buffer.reset(buffer);
    }
    decoder->main_buffer = buffer;
    decoder->demuxer = std::make_unique<MpegDemuxer>(*decoder->main_buffer);
    decoder->video_buffer = std::make_unique<MpegBuffer>();
    decoder->video_buffer->SetLoadCallback(
        [decoder](MpegBuffer& video) { RouteMpegPackets(*decoder, video); });
    // Must exist before the video decoder is built: with a null audio_buffer, the router would
    // drop the sound packets met during the header search.
    decoder->audio_buffer = std::make_unique<MpegBuffer>();
    decoder->audio_buffer->SetLoadCallback(
        [decoder](MpegBuffer& audio) { RouteMpegPackets(*decoder, audio); });
    // The video decoder's search for its sequence header already routes sound to the sound buffer.
    decoder->video = std::make_unique<MpegVideoDecoder>(*decoder->video_buffer);
    decoder->audio = std::make_unique<MpegAudioDecoder>(*decoder->audio_buffer);
    return decoder;
}

// The stream ran out: looping starts it again, otherwise it has ended for good.
void HandleEnd(MpegDecoder& decoder)
{
    if (decoder.loop) {
        MpegDecoder_Rewind(&decoder);
    } else {
        decoder.ended = true;
    }
}

// A stream without a callback is not decoded by MpegDecoder_Decode and does not hold up the end;
// MpegDecoder_DecodeVideo needs only the stream number.
bool VideoTakesPart(const MpegDecoder& decoder)
{
    return decoder.video_callback && decoder.video_stream != 0;
}

bool AudioTakesPart(const MpegDecoder& decoder)
{
    return decoder.audio_callback && decoder.audio_stream != 0;
}

} // namespace

MpegDecoder* MpegDecoder_CreateWithFilename(const std::string& path)
{
    return MpegDecoder_CreateWithFile(std::fopen(path.c_str(), "rb"), true);
}

MpegDecoder* MpegDecoder_CreateWithFile(std::FILE* file, bool close_when_done)
{
    return file ? CreateMpegDecoder(new MpegBuffer(file, close_when_done), true) : nullptr;
}

MpegDecoder* MpegDecoder_CreateWithMemory(const std::uint8_t* bytes, std::size_t length)
{
    return CreateMpegDecoder(new MpegBuffer(bytes, length), true);
}

MpegDecoder* MpegDecoder_CreateWithBuffer(MpegBuffer* buffer, bool destroy_when_done)
{
    return buffer ? CreateMpegDecoder(buffer, destroy_when_done) : nullptr;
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

void MpegDecoder_SetAudioDecodeCallback(MpegDecoder* decoder, MpegAudioCallback callback, void* user)
{
    decoder->audio_callback = callback;
    decoder->audio_user = user;
}

void MpegDecoder_SetAudioEnabled(MpegDecoder* decoder, bool enabled, int stream_index)
{
    decoder->audio_stream =
        enabled && stream_index >= 0 && stream_index <= 3 ? kPacketAudio1 + stream_index : 0;
    // Turning sound off and then back on for the same stream does not rewind, because
    // audio_stream_read still names that stream.
    if (decoder->audio_stream == 0 || decoder->audio_stream == decoder->audio_stream_read) {
        return;
    }
    // The other stream's packets went by already (dropped), and the sound buffer holds this one's.
    decoder->audio_stream_read = decoder->audio_stream;
    // The rewind comes first, so packets pulled for the new audio decoder are cut from the start
    // of the stream, already chosen by the new number.
    MpegDecoder_Rewind(decoder);
    decoder->audio = std::make_unique<MpegAudioDecoder>(*decoder->audio_buffer);
}

void MpegDecoder_SetAudioLeadTime(MpegDecoder* decoder, double seconds)
{
    decoder->audio_lead_time = seconds;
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
    decoder->demuxer->Rewind();
    decoder->video->Rewind();
    decoder->audio->Rewind();
    decoder->clock = 0.0;
}

void MpegDecoder_Decode(MpegDecoder* decoder, double seconds)
{
    const bool video = VideoTakesPart(*decoder);
    const bool audio = AudioTakesPart(*decoder);
    if ((!video && !audio) || decoder->ended) {
        return;
    }
    double video_target = decoder->clock + seconds;
    double audio_target = video_target;
    // A positive lead holds the picture back; otherwise the sound target moves ahead. With the
    // clock at 1.0 and a step of 0.04, a lead of 0.1 gives video 0.94 and audio 1.04, while -0.1
    // gives video 1.04 and audio 1.14. With sound not taking part, a positive lead leaves the
    // picture undelayed.
    if (decoder->audio_lead_time > 0.0 && audio) {
        video_target -= decoder->audio_lead_time;
    } else {
        audio_target -= decoder->audio_lead_time;
    }
    bool video_ended = false;
    bool audio_ended = false;
    // Each pass decodes at most one picture and one sound frame, so the callbacks alternate while
    // both streams are behind. The loop stops after a pass that decoded nothing.
    for (bool decoded = true; decoded;) {
        decoded = false;
        if (video && !video_ended && decoder->video->GetTime() < video_target) {
            const MpegFrame* frame = decoder->video->Decode();
            video_ended = !frame;
            decoded = frame != nullptr;
            if (frame) {
                decoder->video_callback(decoder, frame, decoder->video_user);
            }
        }
        if (audio && !audio_ended && decoder->audio->GetTime() < audio_target) {
            const MpegSamples* samples = decoder->audio->Decode();
            audio_ended = !samples;
            decoded = decoded || samples != nullptr;
            if (samples) {
                decoder->audio_callback(decoder, samples, decoder->audio_user);
            }
        }
    }
    // A stream that takes no part counts as finished. The ended flags are local, so all streams
    // taking part must run out within the same call; until then the clock keeps advancing. When
    // looping, it restarts at 0 and this step's seconds are not carried over.
    if ((video && !video_ended) || (audio && !audio_ended)) {
        decoder->clock += seconds;
        return;
    }
    HandleEnd(*decoder);
}

const MpegFrame* MpegDecoder_DecodeVideo(MpegDecoder* decoder)
{
    if (decoder->video_stream == 0 || decoder->ended) {
        return nullptr;
    }
    const MpegFrame* frame = decoder->video->Decode();
    if (frame) {
        // Moving the clock to the picture's time lets a later MpegDecoder_Decode go on from here.
        // The video callback is not called.
        decoder->clock = frame->time;
    } else {
        HandleEnd(*decoder);
    }
    return frame;
}

const MpegSamples* MpegDecoder_DecodeAudio(MpegDecoder* decoder)
{
    if (decoder->audio_stream == 0 || decoder->ended) {
        return nullptr;
    }
    const MpegSamples* samples = decoder->audio->Decode();
    if (samples) {
        decoder->clock = samples->time;
    } else {
        // Running out of sound alone counts as the end here, even if pictures remain.
        HandleEnd(*decoder);
    }
    return samples;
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

int MpegDecoder_GetSampleRate(const MpegDecoder* decoder)
{
    return decoder->audio->GetSampleRate();
}

int MpegDecoder_GetNumAudioStreams(const MpegDecoder* decoder)
{
    const int counted = decoder->demuxer->GetNumAudioStreams();
    // A positive sample rate is taken as the sign that a sound stream was found.
    return counted == 0 && decoder->audio->GetSampleRate() > 0 ? 1 : counted;
}

double MpegDecoder_GetTime(const MpegDecoder* decoder)
{
    return decoder->clock;
}

} // namespace render::mpeg
