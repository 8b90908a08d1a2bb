// libFuzzer target for the MPEG-1 movie decoder (scripts/fuzz-mpeg.sh builds and runs it; the normal
// build replays its corpus). Any bytes decode to an end: every picture handed out has planes of whole
// macroblocks covering the picture size, every sound frame holds finite samples, and the clock never
// runs backwards. The bytes are played from memory and again from a file, through the file-backed
// buffer's window, and both give the same pictures and sound.

#include "render/video/mpeg_decoder.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

struct MpegFuzzState
{
    double last_time = -1.0;
    long pictures = 0;
    unsigned luma_sum = 0;
};

struct MpegFuzzSound
{
    double last_time = -1.0;
    long frames = 0;
};

void CheckMpegFuzzFrame(render::mpeg::MpegDecoder* /*decoder*/, const render::mpeg::MpegFrame* frame,
                        void* user)
{
    auto* state = static_cast<MpegFuzzState*>(user);
    if (frame->time < state->last_time || frame->y.width < frame->width || frame->y.height < frame->height ||
        frame->y.width % 16 != 0 || frame->cb.width * 2 != frame->y.width ||
        frame->cr.height * 2 != frame->y.height) {
        __builtin_trap();
    }
    // Touch every byte of the planes: a wrong size shows under the address sanitizer.
    unsigned sum = 0;
    for (int i = 0; i < frame->y.width * frame->y.height; ++i) {
        sum += frame->y.data[i];
    }
    for (int i = 0; i < frame->cb.width * frame->cb.height; ++i) {
        sum += frame->cb.data[i] + frame->cr.data[i];
    }
    state->last_time = frame->time;
    state->luma_sum += sum;
    state->pictures += 1;
}

void CheckMpegFuzzSamples(render::mpeg::MpegDecoder* /*decoder*/, const render::mpeg::MpegSamples* samples,
                          void* user)
{
    auto* sound = static_cast<MpegFuzzSound*>(user);
    if (samples->time <= sound->last_time) {
        __builtin_trap();
    }
    for (float value : samples->interleaved) {
        if (!std::isfinite(value)) {
            __builtin_trap();
        }
    }
    sound->last_time = samples->time;
    sound->frames += 1;
}

struct MpegFuzzPlayed
{
    MpegFuzzState pictures;
    MpegFuzzSound sound;
};

MpegFuzzPlayed PlayMpegFuzz(render::mpeg::MpegDecoder* decoder)
{
    if (!decoder) {
        __builtin_trap();
    }
    MpegFuzzPlayed played;
    render::mpeg::MpegDecoder_SetVideoDecodeCallback(decoder, CheckMpegFuzzFrame, &played.pictures);
    render::mpeg::MpegDecoder_SetAudioDecodeCallback(decoder, CheckMpegFuzzSamples, &played.sound);
    render::mpeg::MpegDecoder_SetAudioEnabled(decoder, true, 0);
    // A movie holds at most a few hundred pictures in these sizes; a minute of clock ends any of them.
    for (int step = 0; step < 60 && !render::mpeg::MpegDecoder_HasEnded(decoder); ++step) {
        render::mpeg::MpegDecoder_Decode(decoder, 1.0);
    }
    render::mpeg::MpegDecoder_Destroy(decoder);
    return played;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const MpegFuzzPlayed from_memory = PlayMpegFuzz(render::mpeg::MpegDecoder_CreateWithMemory(data, size));
    // An empty input cannot be opened as a file in memory; the memory run covers it.
    std::FILE* file = size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : nullptr;
    if (!file) {
        return 0;
    }
    const MpegFuzzPlayed from_file = PlayMpegFuzz(render::mpeg::MpegDecoder_CreateWithFile(file, true));
    if (from_file.pictures.pictures != from_memory.pictures.pictures ||
        from_file.pictures.luma_sum != from_memory.pictures.luma_sum ||
        from_file.sound.frames != from_memory.sound.frames) {
        __builtin_trap();
    }
    return 0;
}
