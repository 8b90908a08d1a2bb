#pragma once
// MpegDecoder: plays an MPEG-1 system stream (MPEG-1 video in stream 0xE0, layer II sound in 0xC0 + n)
// by the clock. Decode(seconds) advances the clock and hands every picture that falls due to the video
// callback, in display order, and every sound frame that falls due to the audio callback; at the end
// of every stream that takes part it rewinds (looping on) or ends. Results are null or 0 on failure;
// nothing throws; single-threaded.

#include "render/video/mpeg_audio.h"
#include "render/video/mpeg_demux.h"
#include "render/video/mpeg_video.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace render::mpeg {

struct MpegDecoder;
using MpegVideoCallback = void (*)(MpegDecoder* decoder, const MpegFrame* frame, void* user);
using MpegAudioCallback = void (*)(MpegDecoder* decoder, const MpegSamples* samples, void* user);

struct MpegDecoder
{
    // Declared first, so that it outlives the demultiplexer reading it; null when the caller keeps it.
    std::unique_ptr<MpegBuffer> owned_main_buffer;
    MpegBuffer* main_buffer = nullptr;
    std::unique_ptr<MpegDemuxer> demuxer;
    std::unique_ptr<MpegBuffer> video_buffer;
    std::unique_ptr<MpegVideoDecoder> video;
    double clock = 0.0;
    bool ended = false;
    bool loop = false;
    int video_stream = kPacketVideo1;
    MpegVideoCallback video_callback = nullptr;
    void* video_user = nullptr;
    std::unique_ptr<MpegBuffer> audio_buffer;
    std::unique_ptr<MpegAudioDecoder> audio;
    int audio_stream = kPacketAudio1;
    // The stream whose packets the sound buffer and decoder hold.
    int audio_stream_read = kPacketAudio1;
    double audio_lead_time = 0.0;
    MpegAudioCallback audio_callback = nullptr;
    void* audio_user = nullptr;
};

// Reads the file through a file-backed buffer; null when it cannot be opened. Nothing is reported: a
// stream the decoder cannot read (an MPEG-2 program stream, sound refused at its first frame) simply
// shows nothing or plays silent.
MpegDecoder* MpegDecoder_CreateWithFilename(const std::string& path);
// Reads an open file from where it stands, closing it with the decoder when asked; null for a null file.
MpegDecoder* MpegDecoder_CreateWithFile(std::FILE* file, bool close_when_done);
// Over a copy of the bytes.
MpegDecoder* MpegDecoder_CreateWithMemory(const std::uint8_t* bytes, std::size_t length);
// Over the caller's buffer (a whole stream, or one the caller appends to), destroyed with the decoder
// when asked; null for a null buffer.
MpegDecoder* MpegDecoder_CreateWithBuffer(MpegBuffer* buffer, bool destroy_when_done);
void MpegDecoder_Destroy(MpegDecoder* decoder);
void MpegDecoder_SetVideoDecodeCallback(MpegDecoder* decoder, MpegVideoCallback callback, void* user);
void MpegDecoder_SetAudioDecodeCallback(MpegDecoder* decoder, MpegAudioCallback callback, void* user);
// Sound stream 0xC0 + index for index 0 to 3; another index, or enabled false, turns sound off.
// Choosing another stream than the one whose bytes were read rewinds the movie, so the new stream's sound
// starts with its first frame in step with the picture (and none of the old stream's frames remain).
void MpegDecoder_SetAudioEnabled(MpegDecoder* decoder, bool enabled, int stream_index);
// Sound is decoded this far ahead of the picture (or the picture behind it when above 0).
void MpegDecoder_SetAudioLeadTime(MpegDecoder* decoder, double seconds);
void MpegDecoder_SetLoop(MpegDecoder* decoder, bool loop);
void MpegDecoder_SetVideoEnabled(MpegDecoder* decoder, bool enabled);
void MpegDecoder_Decode(MpegDecoder* decoder, double seconds);
// The next picture straight away; null when video is off or the stream has ended. Running out of pictures
// ends the stream, or rewinds it when looping (the call after that gives the first picture again).
const MpegFrame* MpegDecoder_DecodeVideo(MpegDecoder* decoder);
// The next sound frame straight away; null when sound is off or the stream has ended, with the same end
// handling as the pictures'.
const MpegSamples* MpegDecoder_DecodeAudio(MpegDecoder* decoder);
void MpegDecoder_Rewind(MpegDecoder* decoder);
bool MpegDecoder_HasEnded(const MpegDecoder* decoder);
int MpegDecoder_GetWidth(const MpegDecoder* decoder);
int MpegDecoder_GetHeight(const MpegDecoder* decoder);
double MpegDecoder_GetFrameRate(const MpegDecoder* decoder);
int MpegDecoder_GetSampleRate(const MpegDecoder* decoder);
// The system header's count of sound streams, or 1 when it gives none but a sound stream was found.
int MpegDecoder_GetNumAudioStreams(const MpegDecoder* decoder);
double MpegDecoder_GetTime(const MpegDecoder* decoder);

} // namespace render::mpeg
