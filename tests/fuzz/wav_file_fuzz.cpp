// libFuzzer target for the WAVE reader (scripts/fuzz-audio-banks.sh builds and runs it; the normal build
// replays its corpus). A sound the reader accepts has whole frames of samples within -1..1.

#include "audio/wav_file.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SoundData sound;
    if (!ParseWav(data, size, sound)) {
        if (!sound.samples.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    if (sound.channels < 1 || sound.channels > 2 || sound.samples.size() % sound.channels != 0) {
        __builtin_trap();
    }
    for (float sample : sound.samples) {
        if (!(sample >= -1.0f && sample <= 1.0f)) {
            __builtin_trap();
        }
    }
    return 0;
}
