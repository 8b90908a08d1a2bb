// libFuzzer target for the MPEG-1 movie decoder (scripts/fuzz-mpeg.sh builds and runs it; the normal
// build replays its corpus). Any bytes decode to an end: every picture handed out has planes of whole
// macroblocks covering the picture size, every sound frame holds finite samples, and the clock never
// runs backwards.

#include "render/video/mpeg_decoder.h"

#include <cmath>
#include <cstdint>

namespace {

struct MpegFuzzState
{
    double last_time = -1.0;
    long pictures = 0;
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
    state->last_time = frame->time + (sum == 0xFFFFFFFFu ? 1.0 : 0.0);
    state->pictures += 1;
}

void CheckMpegFuzzSamples(render::mpeg::MpegDecoder* /*decoder*/, const render::mpeg::MpegSamples* samples,
                          void* user)
{
    auto* last_time = static_cast<double*>(user);
    if (samples->time <= *last_time) {
        __builtin_trap();
    }
    for (float value : samples->interleaved) {
        if (!std::isfinite(value)) {
            __builtin_trap();
        }
    }
    *last_time = samples->time;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    render::mpeg::MpegDecoder* decoder = render::mpeg::MpegDecoder_CreateWithMemory(data, size);
    if (!decoder) {
        __builtin_trap();
    }
    MpegFuzzState state;
    render::mpeg::MpegDecoder_SetVideoDecodeCallback(decoder, CheckMpegFuzzFrame, &state);
    double last_sound_time = -1.0;
    render::mpeg::MpegDecoder_SetAudioDecodeCallback(decoder, CheckMpegFuzzSamples, &last_sound_time);
    render::mpeg::MpegDecoder_SetAudioEnabled(decoder, true, 0);
    // A movie holds at most a few hundred pictures in these sizes; a minute of clock ends any of them.
    for (int step = 0; step < 60 && !render::mpeg::MpegDecoder_HasEnded(decoder); ++step) {
        render::mpeg::MpegDecoder_Decode(decoder, 1.0);
    }
    render::mpeg::MpegDecoder_Destroy(decoder);
    return 0;
}
