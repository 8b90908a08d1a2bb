// libFuzzer target for the movie decoder's layer II sound reader (scripts/fuzz-mpeg.sh builds and runs
// it beside the stream target; the normal build replays its corpus). Any bytes decode to an end: every
// frame handed out holds 1152 finite sample pairs stamped later than the last, and each frame reads
// bytes off the buffer, so the loop ends.

#include "render/video/mpeg_audio.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    render::mpeg::MpegBuffer buffer(data, size);
    render::mpeg::MpegAudioDecoder decoder(buffer);
    double last_time = -1.0;
    while (const render::mpeg::MpegSamples* samples = decoder.Decode()) {
        if (samples->count != render::mpeg::kMpegAudioFrameSamples || samples->time <= last_time) {
            __builtin_trap();
        }
        for (float value : samples->interleaved) {
            if (!std::isfinite(value) || std::fabs(value) > 1000.0f) {
                __builtin_trap();
            }
        }
        last_time = samples->time;
    }
    return 0;
}
