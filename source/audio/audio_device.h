#pragma once
// The audio output: one SDL audio device at 48 kHz, stereo float, whose callback renders the mixer.
// Close stops the callback before returning, so the mixer may be destroyed afterwards.

#include <cstdint>

namespace audio_impl {

class Mixer;

class AudioDevice
{
public:
    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default output with blocks of `block_frames` and starts it; false when SDL has no
    // output (the mixer is then only rendered in pull mode).
    bool Open(Mixer* mixer, int32_t block_frames);
    // Stops the callback and closes the device; safe when not open.
    void Close();
    bool IsOpen() const { return mDevice != 0; }

private:
    uint32_t mDevice = 0;
    bool mInitialisedSubsystem = false;
};

} // namespace audio_impl
